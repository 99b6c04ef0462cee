#include "step_three/step_three_screens.h"

#include "step_three/document_capture_screen_state.h"
#include "step_three/liveness_screen_state.h"

namespace ekyc {

StepThreeScreens::StepThreeScreens(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_deps(std::move(dependencies))
{
}

DocumentCaptureScreenState *StepThreeScreens::documentCapture(QObject *screen, bool front)
{
    return new DocumentCaptureScreenState({m_deps.camera, m_deps.stepThree, m_deps.events, m_deps.toasts,
                                           m_deps.navigator, m_deps.modelDirectory, m_deps.platform},
                                          front ? DocumentCaptureScreenState::Side::Front
                                                : DocumentCaptureScreenState::Side::Back,
                                          m_deps.cameraListing, screen);
}

LivenessScreenState *StepThreeScreens::liveness(QObject *screen)
{
    return new LivenessScreenState(
        {m_deps.camera.cameraService, m_deps.camera.applicationState, m_deps.camera.permission, m_deps.liveness,
         m_deps.timers, m_deps.api, m_deps.navigator, m_deps.dialogs, m_deps.toasts},
        m_deps.cameraListing, {m_deps.modelDirectory, m_deps.videoFolder, m_deps.platform}, screen);
}

} // namespace ekyc
