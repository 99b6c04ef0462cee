#pragma once

#include "identity_checks/ai_service/card_liveness.h"
#include "identity_checks/callback/card_validation_callback.h"
#include "identity_checks/sdk_config.h"
#include "identity_checks/utils/image_pool.h"

#include "ekyc/camera_types.h"

namespace ekyc {

// Decides what document side the customer holds inside the guide frame and whether the screen
// accepts it. Synchronous: one call, one classification, one callback, on the caller's thread.
class CardValidation {
public:
    // The callback must outlive this object. The document model starts loading at once. Throws ConfigError for a
    // config without a usable screen size or guide frame (see laidOut), before anything starts.
    CardValidation(SdkConfig config, CardValidationCallBack &callback, const QString &modelDirectory,
                   const InterpreterOptions &documentModelOptions = {});

    bool isLoaded() const { return m_cardLiveness.isLoaded(); }

    // Throws FrameError for a frame that yields no image or a guide frame that covers none of it, and
    // InferenceError while the model is not loaded; the callback is not called then.
    void detect(const CameraFrame &frame);
    void detectImage(const QImage &image);

private:
    const SdkConfig m_sdkConfig; // first: checked before the model starts loading
    CardValidationCallBack &m_validationCallBack;
    CardLiveness m_cardLiveness;
    ImagePool m_crops; // a crop goes on to the upload, so a press writes into one that is no longer held
};

} // namespace ekyc
