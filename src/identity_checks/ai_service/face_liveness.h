#pragma once

#include "identity_checks/ai_service/image_classifier.h"
#include "ekyc/platform.h"

namespace ekyc {

// Scores a face crop with the face liveness model, in the order VALID, HAND, MASK, SUNGLASSES,
// COVER. Either loads the model itself or runs an interpreter its driver loaded.
class FaceLiveness {
public:
    FaceLiveness(const QString &modelDirectory, Platform platform);
    explicit FaceLiveness(std::shared_ptr<Interpreter> loaded);

    std::optional<std::vector<float>> predict(const QImage &image) { return m_classifier.predict(image); }
    std::shared_ptr<Interpreter> interpreter() const { return m_classifier.interpreter(); }

private:
    ImageClassifier m_classifier;
};

} // namespace ekyc
