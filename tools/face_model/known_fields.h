#pragma once

#include "tflite_subset_generated.h"

#include <string>

namespace ekyc {

// Whether a model sets only what the schema subset declares. The object tree that the rewriter edits holds
// declared fields only, so a field or operator option the subset leaves out would vanish on the way through;
// such a model is refused instead. Empty when all is known, else what is not.
std::string unknownContent(const face_model_schema::Model &model);

} // namespace ekyc
