#pragma once

#include "identity_checks/ai_service/image_classifier.h"

namespace ekyc {

// Scores a guide-frame image with the document model: one score per document outcome, in the
// order of CardValidationClass. The model starts loading when the object is created.
class CardLiveness {
public:
    static const ModelContract contract;

    // options.makeDelegate is where Android's GPU delegate (version 2, default options) goes.
    explicit CardLiveness(const QString &modelDirectory, const InterpreterOptions &options = {});
    explicit CardLiveness(std::shared_ptr<Interpreter> loaded);

    std::optional<std::vector<float>> predict(const QImage &image) { return m_classifier.predict(image); }
    bool isLoaded() const { return m_classifier.interpreter() != nullptr; }

private:
    ImageClassifier m_classifier;
};

} // namespace ekyc
