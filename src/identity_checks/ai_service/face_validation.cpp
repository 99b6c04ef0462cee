#include "identity_checks/ai_service/face_validation.h"

#include "identity_checks/utils/face_geometry.h"
#include "identity_checks/utils/scores.h"

#include <algorithm>
#include <cmath>

namespace ekyc {

namespace {

// A crop detection covering less of the crop than this is too far from the camera.
constexpr double minimumFaceArea = 0.36;

} // namespace

FaceValidation::FaceValidation(SdkConfig sdkConfig, OnFaceDetection onFaceDetection, OnFaceLiveness onFaceLiveness,
                               const QString &modelDirectory, QObject *parent)
    : QObject(parent), m_sdkConfig(laidOut(std::move(sdkConfig))), m_onFaceDetection(std::move(onFaceDetection)),
      m_onFaceLiveness(std::move(onFaceLiveness)), m_detector(modelDirectory),
      m_faceLiveness(modelDirectory, m_sdkConfig.platform),
      m_detectWorker(this, [this](DetectWorker::Reply reply) { handleDetection(std::move(reply)); }),
      m_faceLivenessWorker(this, [this](const FaceLivenessWorker::Reply &reply) { handleLiveness(reply); })
{
}

void FaceValidation::runDetect(const CameraFrame &frame, const CameraDescriptor &camera)
{
    if (m_isDetecting)
        return;
    std::shared_ptr<Interpreter> interpreter = m_detector.interpreter();
    if (!interpreter)
        return;
    m_isDetecting = true;
    const std::shared_ptr<Interpreter> liveness = m_faceLiveness.interpreter();
    SdkConfig config = m_sdkConfig;
    config.camera = camera;
    m_detectWorker.post(
        {frame, std::move(interpreter), std::move(config), liveness ? ImageClassifier::inputSize(*liveness) : QSize()});
}

void FaceValidation::handleDetection(DetectWorker::Reply reply)
{
    if (reply) {
        m_faceDetectValidation(reply->whole, reply->inCrop);
        if (!m_isRecog) {
            m_forRecogDetections = reply->whole;
            m_forRecogFaceInCenterBox = reply->inCrop;
            m_isRecog = true;
            if (reply->inCrop.size() != 1) {
                m_faceLivenessValidation(std::nullopt);
                m_isRecog = false;
            } else if (std::shared_ptr<Interpreter> interpreter = m_faceLiveness.interpreter();
                       interpreter && !reply->livenessInput.isNull()) {
                m_faceLivenessWorker.post({reply->livenessInput, std::move(interpreter), reply->inCrop});
            } else {
                // The liveness model was not loaded (yet) when the frame was sent, so its input was not sampled: no
                // request, no verdict.
                m_isRecog = false;
            }
        }
    }
    m_isDetecting = false;
}

void FaceValidation::handleLiveness(const FaceLivenessWorker::Reply &reply)
{
    m_faceLivenessValidation(reply.scores);
    m_isRecog = false;
}

void FaceValidation::m_faceDetectValidation(const std::vector<Detection> &whole, const std::vector<Detection> &inCrop)
{
    FaceValidationClass verdict = FaceValidationClass::NO_FACE;
    double percent = 0;
    if (whole.size() >= 2) {
        verdict = FaceValidationClass::TWO_FACE;
    } else if (!inCrop.empty()) {
        verdict = FaceValidationClass::VALID;
        percent = face_geometry::headTurnPercent(inCrop.front(), m_sdkConfig.platform);
    }
    if (m_onFaceDetection)
        m_onFaceDetection(inCrop, QImage(), verdict == FaceValidationClass::VALID, name(verdict), enMessage(verdict),
                          percent);
}

void FaceValidation::m_faceLivenessValidation(const std::optional<std::vector<float>> &scores)
{
    const FaceValidationClass verdict = livenessVerdict(m_forRecogDetections, m_forRecogFaceInCenterBox, scores);
    if (m_onFaceLiveness)
        m_onFaceLiveness(verdict == FaceValidationClass::VALID, name(verdict), vnMessage(verdict));
}

FaceValidationClass livenessVerdict(const std::vector<Detection> &whole, const std::vector<Detection> &inCrop,
                                    const std::optional<std::vector<float>> &scores)
{
    const bool numbers = scores && std::ranges::all_of(*scores, [](float score) { return std::isfinite(score); });
    if (inCrop.size() != 1 || !numbers)
        return whole.size() >= 2 ? FaceValidationClass::TWO_FACE : FaceValidationClass::NO_FACE;
    const Detection &face = inCrop.front();
    if (face.width * face.height < minimumFaceArea)
        return FaceValidationClass::SMALL_FACE;
    return faceLivenessClassAt(getMaxIndex(*scores));
}

} // namespace ekyc
