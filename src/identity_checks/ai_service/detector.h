#pragma once

#include "identity_checks/ai_service/runtime/background_model.h"
#include "identity_checks/utils/detector_utils.h"
#include "identity_checks/utils/tensor_image.h"

#include <QImage>

#include <optional>
#include <vector>

namespace ekyc {

// Finds faces with the single-shot face model: 896 anchors over its input, score threshold 0.8,
// suppression above an overlap of 0.3. Either loads the model itself or runs an interpreter its
// driver loaded.
class Detector {
public:
    static const ModelContract contract;
    static const OptionsFace &options();
    static const AnchorOption &anchors();

    explicit Detector(const QString &modelDirectory);
    explicit Detector(std::shared_ptr<Interpreter> loaded);

    // Nothing, after the log line "Interpreter not initialized", until the model is loaded.
    std::optional<std::vector<Detection>> predict(const QImage &image);
    std::shared_ptr<Interpreter> interpreter() const { return m_model.interpreter(); }

    // The steps of predict, for callers that make the model's input themselves or time the steps apart.
    // The model's input: pictures resized by nearest neighbour to this size and normalised to [-1, 1].
    static constexpr Normalisation normalisation = symmetricUnitRange;
    QSize inputSize(const Interpreter &interpreter);
    // The image resized and normalised, written straight into the interpreter's input tensor.
    void getProcessedImage(const QImage &image, Interpreter &interpreter);
    // The model run on a picture already resized to inputSize (pixel words row by row), normalised straight into
    // the input tensor, and decoded for the picture's original size.
    std::vector<Detection> runResized(Interpreter &interpreter, std::span<const std::uint32_t> pixels, QSize imageSize);
    // Decoding, suppression in pixels of the image size, and the phantom filter.
    std::vector<Detection> decode(std::span<const float> rawScores, std::span<const float> rawBoxes, QSize imageSize);

private:
    // The anchors laid over the input, the same for every detector, so laid out once: the detection worker makes a
    // detector for every frame.
    static const std::vector<Anchor> &anchorList();

    BackgroundModel m_model;
    std::optional<QSize> m_inputSize;
};

} // namespace ekyc
