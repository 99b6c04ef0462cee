#include "identity_checks/ai_service/card_validation.h"

#include "identity_checks/utils/image_utils.h"
#include "identity_checks/utils/upright_bands.h"

namespace ekyc {

CardValidation::CardValidation(SdkConfig config, CardValidationCallBack &callback, const QString &modelDirectory,
                               const InterpreterOptions &documentModelOptions)
    : m_sdkConfig(laidOut(std::move(config))), m_validationCallBack(callback),
      m_cardLiveness(modelDirectory, documentModelOptions)
{
}

void CardValidation::detect(const CameraFrame &frame)
{
    // Only the pixels under the guide frame are converted and turned upright, in one pass.
    FrameRows rows(frame);
    const int turn = ImageUtils::uprightTurn(m_sdkConfig);
    const QRect cut = guideFrameRect(quarterTurn(rows.size(), turn).size, m_sdkConfig.screenSize, m_sdkConfig.maskView);
    if (cut.isEmpty())
        throw FrameError("the guide frame holds none of the picture");
    detectImage(cropAndSampleUpright(rows, turn, cut, {}, m_crops));
}

void CardValidation::detectImage(const QImage &image)
{
    const std::optional<std::vector<float>> scores = m_cardLiveness.predict(image);
    if (!scores)
        throw InferenceError("the document model is not loaded");
    const CardVerdict verdict = classifyDocument(*scores, m_sdkConfig.step);
    m_validationCallBack.takePicture(image, verdict.result, verdict.isValid);
}

} // namespace ekyc
