#pragma once

#include "identity_checks/ai_service/runtime/background_model.h"

#include <QImage>

#include <optional>
#include <vector>

namespace ekyc {

// Runs one classification model: the image resized by nearest neighbour to the model's input,
// red, green and blue as 0-255 floats (no normalisation), and the raw scores of output 0 back.
class ImageClassifier {
public:
    enum class Tracing { Quiet, Timings };

    static const ModelContract contract;
    // Its input alone: one picture of any size in three channels. Made on each call, so that the contract of a
    // model in another file can be built from it while globals are initialised, in whichever order they are.
    static TensorContract inputContract();

    ImageClassifier(BackgroundModel model, Tracing tracing);

    // The picture size the model reads: an image of this size goes in as it is.
    static QSize inputSize(const Interpreter &interpreter);

    // Nothing, after the log line "Interpreter not initialized", until the model is loaded.
    std::optional<std::vector<float>> predict(const QImage &image);
    std::shared_ptr<Interpreter> interpreter() const { return m_model.interpreter(); }

private:
    BackgroundModel m_model;
    Tracing m_tracing;
    std::optional<QSize> m_inputSize; // fixed on the first prediction, like the model's input
};

} // namespace ekyc
