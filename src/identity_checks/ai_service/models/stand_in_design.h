#pragma once

#include <array>

namespace ekyc {

// How the generated stand-in models answer, shared by the generator and by whoever builds
// fixtures for them. The models are simple on purpose: each outcome has a cause a test can draw.
namespace stand_in_design {

// Classifiers: global average pooling, then one linear layer whose class i scores
// 2 c_i . x - |c_i|^2 (scaled), the nearest "code colour" c_i to the mean colour x winning.
// The code colours are the 3 x 3 x 3 grid of the channel values 0, 128 and 255.
struct Rgb {
    int red;
    int green;
    int blue;
};

constexpr Rgb codeColour(int classIndex)
{
    constexpr std::array<int, 3> levels{0, 128, 255};
    return {levels[classIndex % 3], levels[(classIndex / 3) % 3], levels[(classIndex / 9) % 3]};
}

constexpr int cardClasses = 26;
constexpr int faceClasses = 5;
constexpr int cardInputSize = 128;
constexpr int faceInputSize = 96;

// Detector: every anchor scores gain x (mean brightness of its cell in [-1, 1]) + bias, so a
// cell mostly covered by a bright blob on a dark ground fires (sigmoid >= 0.8). Boxes are fixed
// per anchor layer and centred on the anchor: a blob that fills a 32-pixel cell of the 256-pixel
// input yields a large box, one that only fills 16-pixel cells a small one.
constexpr int detectorInputSize = 256;
constexpr float smallCellGain = 8.0f;
constexpr float smallCellBias = -3.0f;
constexpr float largeCellGain = 10.0f;
constexpr float largeCellBias = -4.0f;
constexpr float smallBoxSize = 0.45f; // area 0.2025: below the 0.36 of a face close enough
constexpr float largeBoxSize = 0.7f;  // area 0.49

// Keypoints as fractions of the box, relative to its centre, mirror-symmetric so that a face
// looking straight ahead gives a head turn of 0: right eye, left eye, nose, mouth, right ear, left ear.
constexpr std::array<std::array<float, 2>, 6> keypoints{{
    {-0.18f, -0.12f},
    {0.18f, -0.12f},
    {0.0f, 0.05f},
    {0.0f, 0.22f},
    {-0.42f, 0.0f},
    {0.42f, 0.0f},
}};

} // namespace stand_in_design

} // namespace ekyc
