#pragma once

#include "tflite_subset_generated.h"

namespace ekyc {

// Makes MediaPipe's short-range face detector (a 128 x 128 input, boxes and keypoints in 128-pixel units) a model
// of the module's detector contract: a 256 x 256 input that a 2 x 2 average pool brings down to the network's
// own, and every regressor value (box and keypoints alike) doubled into 256-pixel units. Scores pass unchanged;
// the outputs stay regressors first, then scores, as the detector reads them. Throws std::runtime_error for a
// model of another shape.
namespace contract_rewrite {

constexpr int networkInputSize = 128;
constexpr int contractInputSize = 256;
constexpr int anchorCount = 896;
constexpr int regressorValues = 16; // a box (4) and six keypoints (12)

void apply(face_model_schema::ModelT &model);

} // namespace contract_rewrite

} // namespace ekyc
