#include "identity_checks/ai_service/face_liveness.h"

#include "identity_checks/ai_service/models/model_assets.h"
#include "foundation/logging.h"

namespace ekyc {

namespace {

BackgroundModel loadFaceLivenessModel(const QString &modelDirectory, Platform platform)
{
    if (platform == Platform::Android)
        qCDebug(lcIdentityChecks) << "init model";
    return BackgroundModel(model_assets::path(modelDirectory, model_assets::faceLiveness), ImageClassifier::contract);
}

} // namespace

FaceLiveness::FaceLiveness(const QString &modelDirectory, Platform platform)
    : m_classifier(loadFaceLivenessModel(modelDirectory, platform), ImageClassifier::Tracing::Timings)
{
}

FaceLiveness::FaceLiveness(std::shared_ptr<Interpreter> loaded)
    : m_classifier(BackgroundModel(std::move(loaded)), ImageClassifier::Tracing::Timings)
{
}

} // namespace ekyc
