#pragma once

#include <array>
#include <span>
#include <vector>

namespace ekyc {

struct Landmark {
    double x = 0; // fraction of the input image width
    double y = 0; // fraction of the input image height

    bool operator==(const Landmark &) const = default;
};

// One face, in fractions of the image the detector ran on.
struct Detection {
    double score = 0;
    double xMin = 0;
    double yMin = 0;
    double width = 0;
    double height = 0;
    std::array<Landmark, 6> landmarks{};

    bool operator==(const Detection &) const = default;
};

struct Anchor {
    double xCenter = 0;
    double yCenter = 0;
    double h = 0;
    double w = 0;

    bool operator==(const Anchor &) const = default;
};

// How the raw outputs of a single-shot detector decode into detections.
struct OptionsFace {
    int numClasses = 1;
    int numBoxes = 896;
    int numCoords = 16;
    int keypointCoordOffset = 4;
    double scoreClippingThresh = 100.0;
    double minScoreThresh = 0.8;
    int numKeypoints = 6;
    int numValuesPerKeypoint = 2;
    int boxCoordOffset = 0;
    double xScale = 256.0;
    double yScale = 256.0;
    double wScale = 256.0;
    double hScale = 256.0;
    bool applyExponentialOnBoxSize = false;
    bool reverseOutputOrder = true; // x before y in the raw boxes
    bool sigmoidScore = true;
    bool flipVertically = false;
};

// How the anchors of a single-shot detector are laid over its input.
struct AnchorOption {
    int inputSizeWidth = 256;
    int inputSizeHeight = 256;
    double minScale = 0.1484375;
    double maxScale = 0.75;
    double anchorOffsetX = 0.5;
    double anchorOffsetY = 0.5;
    int numLayers = 4;
    std::vector<int> featureMapWidth;
    std::vector<int> featureMapHeight;
    std::vector<int> strides{16, 32, 32, 32};
    std::vector<double> aspectRatios{1.0};
    bool reduceBoxesInLowestLayer = false;
    double interpolatedScaleAspectRatio = 1.0;
    bool fixedAnchorSize = true;

    int featureMapHeightSize() const { return static_cast<int>(featureMapHeight.size()); }
};

// The decoding steps of the face detector, free of any model or image.
namespace detector_utils {

// The scales of the anchors of one layer, in the order its cells repeat them.
std::vector<double> layerScales(const AnchorOption &options, int layer);
std::vector<Anchor> getAnchors(const AnchorOption &options);

// Scores through clipping and the sigmoid; detections of the anchors that reach the threshold.
// There is one class, so detections carry no class.
std::vector<Detection> process(const OptionsFace &options, std::span<const float> rawScores,
                               std::span<const float> rawBoxes, const std::vector<Anchor> &anchors);
std::vector<Detection> convertToDetections(std::span<const float> rawBoxes, const std::vector<Anchor> &anchors,
                                           const std::vector<double> &scores, const OptionsFace &options);
// y min, x min, y max, x max, then x and y of each keypoint.
std::vector<double> decodeBox(std::span<const float> rawBoxes, int index, const std::vector<Anchor> &anchors,
                              const OptionsFace &options);

// Greedy suppression at an intersection over union above 0.3, computed in pixels of a
// width x height image; highest score first. Equal scores map to the first detection holding
// the score, so of several detections with one score only the first can be kept.
std::vector<Detection> origNms(const std::vector<Detection> &detections, int width, int height);

// Removes the last detection whose box rounds, in hundredths, to (0.89, 0.02, 0.09, 0.09): a
// spot the face model reports where there is no face.
std::vector<Detection> removePhantom(std::vector<Detection> detections);

// Ascending; values that are not numbers are left out.
std::vector<double> _quickSort(const std::vector<double> &values);
std::vector<double> _itemIndex(const std::vector<double> &values, const std::vector<int> &indices);
std::vector<double> _maximum(double scalar, const std::vector<double> &values);
std::vector<double> _minimum(double scalar, const std::vector<double> &values);
std::vector<double> _sum(double scalar, const std::vector<double> &values);

} // namespace detector_utils

} // namespace ekyc
