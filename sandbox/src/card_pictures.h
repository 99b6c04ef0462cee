#pragma once

#include <string>

namespace sandbox {

// A card picture drawn in the card's colour, as PNG bytes.
std::string cardPicture(unsigned colour);

} // namespace sandbox
