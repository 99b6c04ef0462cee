#include "step_three/step_three_screens.h"

#include "shell/ekyc_module.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_three/document_capture_screen_state.h"

#include <QQmlEngine>

StepThreeScreens::StepThreeScreens(EKycModule &module, QObject *parent) : QObject(parent), _module(module) {}

DocumentCaptureScreenState *StepThreeScreens::documentCapture(QObject *screen, bool front)
{
    auto *state = new DocumentCaptureScreenState({{_module.cameras(), _module.applicationState()},
                                                  _module.stepThreeNotifier(),
                                                  _module.events(),
                                                  _module.toasts(),
                                                  _module.navigator(),
                                                  _module.settings().modelDirectory,
                                                  _module.settings().platform},
                                                 front ? DocumentCaptureScreenState::Side::Front
                                                       : DocumentCaptureScreenState::Side::Back,
                                                 _module.stepOneNotifier().cameras(), screen);
    QQmlEngine::setObjectOwnership(state, QQmlEngine::CppOwnership);
    return state;
}
