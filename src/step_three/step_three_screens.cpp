#include "step_three/step_three_screens.h"

#include "foundation/freed_memory.h"
#include "step_three/document_capture_screen_state.h"
#include "step_three/liveness_screen_state.h"

#include <QThreadPool>
#include <QTimer>

namespace ekyc {

StepThreeScreens::StepThreeScreens(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_deps(std::move(dependencies))
{
}

namespace {

// Keeps `state` among the living ones of `made`, forgetting those gone with their screens.
template <typename State> State *keep(QList<QPointer<State>> &made, State *state)
{
    made.removeAll(nullptr);
    made.append(state);
    return state;
}

} // namespace

DocumentCaptureScreenState *StepThreeScreens::documentCapture(QObject *screen, bool front)
{
    return keep(m_captures,
                new DocumentCaptureScreenState({m_deps.camera, m_deps.stepThree, m_deps.events, m_deps.toasts,
                                                m_deps.navigator, m_deps.modelDirectory, m_deps.platform},
                                               front ? DocumentCaptureScreenState::Side::Front
                                                     : DocumentCaptureScreenState::Side::Back,
                                               m_deps.cameraListing, screen));
}

LivenessScreenState *StepThreeScreens::liveness(QObject *screen)
{
    return keep(m_liveness,
                new LivenessScreenState(
                    {m_deps.camera.cameraService, m_deps.camera.applicationState, m_deps.camera.permission,
                     m_deps.liveness, m_deps.timers, m_deps.api, m_deps.navigator, m_deps.dialogs, m_deps.toasts},
                    m_deps.cameraListing, {m_deps.modelDirectory, m_deps.videoFolder, m_deps.platform}, screen));
}

void StepThreeScreens::releaseChecks()
{
    for (const QPointer<DocumentCaptureScreenState> &capture : std::as_const(m_captures))
        if (capture)
            capture->releaseChecks();
    for (const QPointer<LivenessScreenState> &liveness : std::as_const(m_liveness))
        if (liveness)
            liveness->releaseChecks();
    // Once the event loop has also had what goes later: the screens' cameras, deleted later than they are
    // disposed, and the request whose answer left step three.
    QTimer::singleShot(0, this, [] {
        // The threads Qt's pool started to paint the scaled camera pictures (the software renderer's) wait half a
        // minute for more work; idle (the call waits for nothing that runs), they end now.
        QThreadPool::globalInstance()->waitForDone(0);
        returnFreedMemory();
    });
}

} // namespace ekyc
