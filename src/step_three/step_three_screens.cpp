#include "step_three/step_three_screens.h"

#include "shell/ekyc_module.h"
#include "step_three/document_capture_screen_state.h"
#include "step_three/liveness_screen_state.h"

namespace ekyc {

StepThreeScreens::StepThreeScreens(EKycModule &module, QObject *parent) : QObject(parent), m_module(module) {}

DocumentCaptureScreenState *StepThreeScreens::documentCapture(QObject *screen, bool front)
{
    const ModuleSettings &settings = m_module.settings();
    return new DocumentCaptureScreenState({{m_module.cameras(), m_module.applicationState()},
                                           m_module.stepThreeNotifier(),
                                           m_module.events(),
                                           m_module.toasts(),
                                           m_module.navigator(),
                                           settings.modelDirectory,
                                           settings.platform},
                                          front ? DocumentCaptureScreenState::Side::Front
                                                : DocumentCaptureScreenState::Side::Back,
                                          m_module.cameraListing(), screen);
}

LivenessScreenState *StepThreeScreens::liveness(QObject *screen)
{
    const ModuleSettings &settings = m_module.settings();
    return new LivenessScreenState(
        {m_module.cameras(), m_module.applicationState(), m_module.stepThreeLivenessNotifier(), m_module.timers(),
         m_module.api(), m_module.navigator(), m_module.dialogs(), m_module.toasts()},
        m_module.cameraListing(), {settings.modelDirectory, m_module.privateFolder(), settings.platform}, screen);
}

} // namespace ekyc
