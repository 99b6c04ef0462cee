#include "identity_checks/ai_service/card_validation.h"

#include "identity_checks/utils/image_utils.h"

CardValidation::CardValidation(SdkConfig config, CardValidationCallBack &callback, const QString &modelDirectory,
                               const InterpreterOptions &documentModelOptions)
    : _sdkConfig(laidOut(std::move(config))), _validationCallBack(callback),
      _cardLiveness(modelDirectory, documentModelOptions)
{
}

void CardValidation::detect(const CameraFrame &frame)
{
    detectImage(ImageUtils::cropImage(ImageUtils::prepareFrame(frame, _sdkConfig), _sdkConfig));
}

void CardValidation::detectImage(const QImage &image)
{
    const std::optional<std::vector<float>> scores = _cardLiveness.predict(image);
    if (!scores)
        throw InferenceError("the document model is not loaded");
    const CardVerdict verdict = classifyDocument(*scores, _sdkConfig.step);
    _validationCallBack.takePicture(image, verdict.result, verdict.isValid);
}
