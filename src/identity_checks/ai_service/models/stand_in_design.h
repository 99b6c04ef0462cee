#pragma once

#include <array>

namespace ekyc {

// How the generated stand-in models answer, shared by the generator and by whoever builds
// fixtures for them. The models are simple on purpose: each outcome has a cause a test can draw.
namespace stand_in_design {

struct Rgb {
    int red;
    int green;
    int blue;
};

// Classifiers: an outcome is told by a code patch that the project's own pictures carry, never by
// the scene. The patch is 3 x 3 blocks, each pure red, green or blue, anywhere in the picture the
// model is given, each block a sixteenth of that picture's width and height. Pure primaries in
// that arrangement do not occur in a scene: a picture without a patch (a person, a document, a
// blank sheet) is the classifier's unmarked outcome.
constexpr int markerSide = 3;
constexpr int markerBlocks = markerSide * markerSide;
constexpr int blocksAcrossPicture = 16;

// The ink of each block, row by row: 0 red, 1 green, 2 blue.
using MarkerCode = std::array<int, markerBlocks>;

constexpr Rgb inkColour(int ink)
{
    return {ink == 0 ? 255 : 0, ink == 1 ? 255 : 0, ink == 2 ? 255 : 0};
}

// The codes read the same mirrored (the left column repeats the right), as a selfie may be shown;
// any two differ in at least two blocks; each uses every ink at least twice, so that no picture of
// fewer than three inks comes near one.
constexpr MarkerCode markerCode(int classIndex)
{
    int found = 0;
    for (int n = 0;; ++n) {
        MarkerCode code{};
        int sum = 0;
        for (int row = 0; row < markerSide; ++row) {
            const int side = (n / (row == 0 ? 1 : row == 1 ? 3 : 9)) % 3;
            const int middle = (n / (row == 0 ? 27 : row == 1 ? 81 : 243)) % 3;
            code[std::size_t(row * markerSide)] = side;
            code[std::size_t(row * markerSide + 1)] = middle;
            code[std::size_t(row * markerSide + 2)] = side;
            sum += side + middle;
        }
        std::array<int, 3> uses{};
        for (int ink : code)
            ++uses[std::size_t(ink)];
        if (sum % 3 == 0 && uses[0] >= 2 && uses[1] >= 2 && uses[2] >= 2 && found++ == classIndex)
            return code;
    }
}

// A classifier's scores: the unmarked outcome always scores 0; outcome i scores, at the place in
// the picture where its patch fits best, markerMargin - d / (9 x 255), d the summed distance
// (over the blocks' centres and the three channels) of the picture's values from the code's
// colours. A patch within a quarter of the channel range of its code scores above 0 and wins.
struct Classifier {
    int inputSize; // the model's square input, whatever the picture's size
    int classes;
    int unmarked; // the outcome of a picture without a patch
};

constexpr Classifier documentClassifier{128, 26, 25}; // unmarked: valid_PASSPORT, valid on either side
constexpr Classifier faceClassifier{96, 5, 0};        // unmarked: VALID
constexpr float markerMargin = 0.25f;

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
