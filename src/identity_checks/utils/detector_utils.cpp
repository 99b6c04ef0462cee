#include "identity_checks/utils/detector_utils.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace ekyc {

namespace detector_utils {

namespace {

double scaleOf(const AnchorOption &options, int strideIndex)
{
    const auto count = static_cast<double>(options.strides.size());
    if (count == 1)
        return (options.minScale + options.maxScale) / 2;
    return options.minScale + (options.maxScale - options.minScale) * strideIndex / (count - 1);
}

// The last layer of the run of layers that share this layer's stride, plus one.
int endOfStrideRun(const AnchorOption &options, int layer)
{
    int last = layer;
    while (last < static_cast<int>(options.strides.size()) && options.strides[last] == options.strides[layer])
        ++last;
    return last;
}

struct AnchorShape {
    double scale;
    double aspectRatio;
};

std::vector<AnchorShape> layerShapes(const AnchorOption &options, int layer)
{
    std::vector<AnchorShape> shapes;
    const int strideCount = static_cast<int>(options.strides.size());
    for (int last = layer; last < endOfStrideRun(options, layer); ++last) {
        const double scale = scaleOf(options, last);
        if (last == 0 && options.reduceBoxesInLowestLayer) {
            shapes.insert(shapes.end(), {{0.1, 1.0}, {scale, 2.0}, {scale, 0.5}});
            continue;
        }
        for (double ratio : options.aspectRatios)
            shapes.push_back({scale, ratio});
        if (options.interpolatedScaleAspectRatio > 0) {
            const double next = last == strideCount - 1 ? 1.0 : scaleOf(options, last + 1);
            shapes.push_back({std::sqrt(scale * next), options.interpolatedScaleAspectRatio});
        }
    }
    return shapes;
}

double checkedAt(std::span<const float> values, std::size_t index)
{
    if (index >= values.size())
        throw std::out_of_range("the model's outputs are shorter than its options say");
    return values[index];
}

std::vector<double> elementwise(const std::vector<double> &values, auto operation)
{
    std::vector<double> result(values.size());
    std::transform(values.begin(), values.end(), result.begin(), operation);
    return result;
}

} // namespace

std::vector<double> layerScales(const AnchorOption &options, int layer)
{
    std::vector<double> scales;
    for (const AnchorShape &shape : layerShapes(options, layer))
        scales.push_back(shape.scale);
    return scales;
}

std::vector<Anchor> getAnchors(const AnchorOption &options)
{
    std::vector<Anchor> anchors;
    if (static_cast<int>(options.strides.size()) != options.numLayers)
        return anchors;
    int layer = 0;
    while (layer < options.numLayers) {
        const std::vector<AnchorShape> shapes = layerShapes(options, layer);
        int rows, columns;
        if (options.featureMapHeightSize() > 0) {
            rows = options.featureMapHeight.at(layer);
            columns = options.featureMapWidth.at(layer);
        } else {
            const double stride = options.strides[layer];
            rows = static_cast<int>(std::ceil(options.inputSizeHeight / stride));
            columns = static_cast<int>(std::ceil(options.inputSizeWidth / stride));
        }
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x) {
                for (const AnchorShape &shape : shapes) {
                    Anchor anchor{(x + options.anchorOffsetX) / columns, (y + options.anchorOffsetY) / rows, 1.0, 1.0};
                    if (!options.fixedAnchorSize) {
                        const double ratio = std::sqrt(shape.aspectRatio);
                        anchor.h = shape.scale / ratio;
                        anchor.w = shape.scale * ratio;
                    }
                    anchors.push_back(anchor);
                }
            }
        }
        layer = endOfStrideRun(options, layer);
    }
    return anchors;
}

std::vector<Detection> process(const OptionsFace &options, std::span<const float> rawScores,
                               std::span<const float> rawBoxes, const std::vector<Anchor> &anchors)
{
    std::vector<double> scores;
    scores.reserve(static_cast<std::size_t>(options.numBoxes));
    for (int i = 0; i < options.numBoxes; ++i) {
        double best = std::numeric_limits<double>::denorm_min();
        for (int c = 0; c < options.numClasses; ++c) {
            double score = checkedAt(rawScores, static_cast<std::size_t>(i) * options.numClasses + c);
            if (options.scoreClippingThresh > 0)
                score = std::clamp(score, -options.scoreClippingThresh, options.scoreClippingThresh);
            if (options.sigmoidScore)
                score = 1 / (1 + std::exp(-score));
            if (score > best)
                best = score;
        }
        scores.push_back(best);
    }
    return convertToDetections(rawBoxes, anchors, scores, options);
}

std::vector<double> decodeBox(std::span<const float> rawBoxes, int index, const std::vector<Anchor> &anchors,
                              const OptionsFace &options)
{
    const auto base = static_cast<std::size_t>(index) * options.numCoords + options.boxCoordOffset;
    const auto raw = [&](int offset) { return checkedAt(rawBoxes, base + static_cast<std::size_t>(offset)); };
    const Anchor &anchor = anchors.at(static_cast<std::size_t>(index));
    const int xAt = options.reverseOutputOrder ? 0 : 1;
    const int yAt = 1 - xAt;
    const double xCenter = raw(xAt) / options.xScale * anchor.w + anchor.xCenter;
    const double yCenter = raw(yAt) / options.yScale * anchor.h + anchor.yCenter;
    double w = raw(2 + xAt) / options.wScale;
    double h = raw(2 + yAt) / options.hScale;
    if (options.applyExponentialOnBoxSize) {
        w = std::exp(w);
        h = std::exp(h);
    }
    w *= anchor.w;
    h *= anchor.h;

    std::vector<double> box{yCenter - h / 2, xCenter - w / 2, yCenter + h / 2, xCenter + w / 2};
    for (int k = 0; k < options.numKeypoints; ++k) {
        const int offset = options.keypointCoordOffset + k * options.numValuesPerKeypoint;
        box.push_back(raw(offset + xAt) / options.xScale * anchor.w + anchor.xCenter);
        box.push_back(raw(offset + yAt) / options.yScale * anchor.h + anchor.yCenter);
    }
    return box;
}

std::vector<Detection> convertToDetections(std::span<const float> rawBoxes, const std::vector<Anchor> &anchors,
                                           const std::vector<double> &scores, const OptionsFace &options)
{
    std::vector<Detection> detections;
    for (int i = 0; i < options.numBoxes; ++i) {
        const double score = scores.at(static_cast<std::size_t>(i));
        if (score < options.minScoreThresh) // a score that is not a number passes
            continue;
        const std::vector<double> box = decodeBox(rawBoxes, i, anchors, options);
        Detection detection{score, box[1], box[0], box[3] - box[1], box[2] - box[0], {}};
        if (options.flipVertically)
            detection.yMin = 1.0 - box[2];
        for (std::size_t k = 0; k < detection.landmarks.size() && int(k) < options.numKeypoints; ++k) {
            const double y = box[5 + 2 * k];
            detection.landmarks[k] = {box[4 + 2 * k], options.flipVertically ? 1.0 - y : y};
        }
        detections.push_back(detection);
    }
    return detections;
}

namespace {

std::vector<double> sortNumbers(const std::vector<double> &values)
{
    if (values.size() <= 1)
        return values;
    const double pivot = values.front();
    std::vector<double> smaller, equal, larger;
    for (double value : values)
        (value < pivot ? smaller : value == pivot ? equal : larger).push_back(value);
    std::vector<double> sorted = sortNumbers(smaller);
    sorted.insert(sorted.end(), equal.begin(), equal.end());
    const std::vector<double> right = sortNumbers(larger);
    sorted.insert(sorted.end(), right.begin(), right.end());
    return sorted;
}

} // namespace

std::vector<double> _quickSort(const std::vector<double> &values)
{
    std::vector<double> numbers;
    std::copy_if(values.begin(), values.end(), std::back_inserter(numbers), [](double v) { return !std::isnan(v); });
    return sortNumbers(numbers);
}

std::vector<double> _itemIndex(const std::vector<double> &values, const std::vector<int> &indices)
{
    std::vector<double> picked;
    picked.reserve(indices.size());
    for (int index : indices)
        picked.push_back(values.at(static_cast<std::size_t>(index)));
    return picked;
}

std::vector<double> _maximum(double scalar, const std::vector<double> &values)
{
    return elementwise(values, [scalar](double v) { return std::isnan(v) ? v : std::max(scalar, v); });
}

std::vector<double> _minimum(double scalar, const std::vector<double> &values)
{
    return elementwise(values, [scalar](double v) { return std::isnan(v) ? v : std::min(scalar, v); });
}

std::vector<double> _sum(double scalar, const std::vector<double> &values)
{
    return elementwise(values, [scalar](double v) { return scalar + v; });
}

std::vector<Detection> origNms(const std::vector<Detection> &detections, int width, int height)
{
    if (detections.empty())
        return {};
    std::vector<double> x1, x2, y1, y2, area, scores;
    for (const Detection &d : detections) {
        x1.push_back(d.xMin * width);
        x2.push_back((d.xMin + d.width) * width);
        y1.push_back(d.yMin * height);
        y2.push_back((d.yMin + d.height) * height);
        area.push_back((x2.back() - x1.back()) * (y2.back() - y1.back()));
        scores.push_back(d.score);
    }

    // A score that is not a number is left out of the sort, so it is never kept.
    std::vector<int> order;
    for (double value : _quickSort(scores))
        order.push_back(static_cast<int>(std::find(scores.begin(), scores.end(), value) - scores.begin()));

    std::vector<int> keep;
    while (!order.empty()) {
        const int i = order.back();
        const std::vector<int> rest(order.begin(), order.end() - 1);
        const std::vector<double> xx1 = _maximum(x1[i], _itemIndex(x1, rest));
        const std::vector<double> yy1 = _maximum(y1[i], _itemIndex(y1, rest));
        const std::vector<double> xx2 = _minimum(x2[i], _itemIndex(x2, rest));
        const std::vector<double> yy2 = _minimum(y2[i], _itemIndex(y2, rest));
        const std::vector<double> restArea = _sum(area[i], _itemIndex(area, rest));
        keep.push_back(i);
        std::vector<int> suppressed;
        for (std::size_t r = 0; r < rest.size(); ++r) {
            const double intersection = std::max(0.0, xx2[r] - xx1[r]) * std::max(0.0, yy2[r] - yy1[r]);
            if (intersection / (restArea[r] - intersection) > 0.3)
                suppressed.push_back(rest[r]);
        }
        order.pop_back();
        for (int index : suppressed) {
            const auto found = std::find(order.begin(), order.end(), index);
            if (found != order.end())
                order.erase(found);
        }
    }

    std::vector<Detection> kept;
    for (int index : keep)
        kept.push_back(detections[static_cast<std::size_t>(index)]);
    return kept;
}

std::vector<Detection> removePhantom(std::vector<Detection> detections)
{
    const auto hundredths = [](double value) { return std::round(100 * value); };
    auto phantom = detections.end();
    for (auto it = detections.begin(); it != detections.end(); ++it) {
        if (hundredths(it->xMin) == 89 && hundredths(it->yMin) == 2 && hundredths(it->width) == 9 &&
            hundredths(it->height) == 9)
            phantom = it;
    }
    if (phantom != detections.end())
        detections.erase(phantom);
    return detections;
}

} // namespace detector_utils

} // namespace ekyc
