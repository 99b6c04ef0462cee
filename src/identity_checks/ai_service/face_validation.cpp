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
    : QObject(parent), _sdkConfig(laidOut(std::move(sdkConfig))), _onFaceDetection(std::move(onFaceDetection)),
      _onFaceLiveness(std::move(onFaceLiveness)), _detector(modelDirectory),
      _faceLiveness(modelDirectory, _sdkConfig.platform),
      _detectWorker(this, [this](DetectWorker::Reply reply) { _handleDetection(std::move(reply)); }),
      _faceLivenessWorker(this, [this](const FaceLivenessWorker::Reply &reply) { _handleLiveness(reply); })
{
}

void FaceValidation::runDetect(const CameraFrame &frame, const CameraDescriptor &camera)
{
    if (_isDetecting)
        return;
    std::shared_ptr<Interpreter> interpreter = _detector.interpreter();
    if (!interpreter)
        return;
    _isDetecting = true;
    const std::shared_ptr<Interpreter> liveness = _faceLiveness.interpreter();
    SdkConfig config = _sdkConfig;
    config.camera = camera;
    _detectWorker.post(
        {frame, std::move(interpreter), std::move(config), liveness ? ImageClassifier::inputSize(*liveness) : QSize()});
}

void FaceValidation::_handleDetection(DetectWorker::Reply reply)
{
    if (reply) {
        _faceDetectValidation(reply->whole, reply->inCrop);
        if (!_isRecog) {
            _forRecogDetections = reply->whole;
            _forRecogFaceInCenterBox = reply->inCrop;
            _isRecog = true;
            if (reply->inCrop.size() != 1) {
                _faceLivenessValidation(std::nullopt);
                _isRecog = false;
            } else if (std::shared_ptr<Interpreter> interpreter = _faceLiveness.interpreter();
                       interpreter && !reply->livenessInput.isNull()) {
                _faceLivenessWorker.post({reply->livenessInput, std::move(interpreter), reply->inCrop});
            } else {
                // The liveness model was not loaded (yet) when the frame was sent, so its input was not sampled: no
                // request, no verdict.
                _isRecog = false;
            }
        }
    }
    _isDetecting = false;
}

void FaceValidation::_handleLiveness(const FaceLivenessWorker::Reply &reply)
{
    _faceLivenessValidation(reply.scores);
    _isRecog = false;
}

void FaceValidation::_faceDetectValidation(const std::vector<Detection> &whole, const std::vector<Detection> &inCrop)
{
    FaceValidationClass verdict = FaceValidationClass::NO_FACE;
    double percent = 0;
    if (whole.size() >= 2) {
        verdict = FaceValidationClass::TWO_FACE;
    } else if (!inCrop.empty()) {
        verdict = FaceValidationClass::VALID;
        percent = face_geometry::headTurnPercent(inCrop.front(), _sdkConfig.platform);
    }
    if (_onFaceDetection)
        _onFaceDetection(inCrop, QImage(), verdict == FaceValidationClass::VALID, name(verdict), enMessage(verdict),
                         percent);
}

void FaceValidation::_faceLivenessValidation(const std::optional<std::vector<float>> &scores)
{
    const FaceValidationClass verdict = livenessVerdict(_forRecogDetections, _forRecogFaceInCenterBox, scores);
    if (_onFaceLiveness)
        _onFaceLiveness(verdict == FaceValidationClass::VALID, name(verdict), vnMessage(verdict));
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
