#pragma once

#include "shell/module_qml.h"
#include "step_three/ekyc_step_three_liveness_notifier.h"
#include "step_three/liveness_screen_state.h"
#include "step_three/step_three_screens.h"

namespace ekyc {

struct EKycStepThreeLivenessNotifierForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::EKycStepThreeLivenessNotifier)
    QML_NAMED_ELEMENT(EKycStepThreeLivenessNotifier)
    QML_SINGLETON
public:
    static EKycStepThreeLivenessNotifier *create(QQmlEngine *engine, QJSEngine *)
    {
        return fromModule<&EKycModule::stepThreeLivenessNotifier>(engine);
    }
};

struct EKycStepThreeScreensForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::StepThreeScreens)
    QML_NAMED_ELEMENT(EKycStepThreeScreens)
    QML_SINGLETON
public:
    static StepThreeScreens *create(QQmlEngine *engine, QJSEngine *)
    {
        return fromModule<&EKycModule::stepThreeScreens>(engine);
    }
};

// The states the screens are given, typed for their bindings; only EKycStepThreeScreens makes them.
struct LivenessScreenStateForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::LivenessScreenState)
    QML_NAMED_ELEMENT(LivenessScreenState)
    QML_UNCREATABLE("made by EKycStepThreeScreens for its screen")
};

} // namespace ekyc
