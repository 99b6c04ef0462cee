#pragma once

#include "shell/module_qml.h"
#include "step_four/ekyc_step_four_notifier.h"

namespace ekyc {

struct EKycStepFourNotifierForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::EKycStepFourNotifier)
    QML_NAMED_ELEMENT(EKycStepFourNotifier)
    QML_SINGLETON
public:
    static EKycStepFourNotifier *create(QQmlEngine *engine, QJSEngine *)
    {
        return fromModule<&EKycModule::stepFourNotifier>(engine);
    }
};

} // namespace ekyc
