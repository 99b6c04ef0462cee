#pragma once

#include <stdexcept>

namespace ekyc {

// A frame that cannot be turned into a pixel image: a missing stride or size, or planes shorter
// (or, for BGRA, longer) than the frame's geometry requires.
class FrameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace ekyc
