#pragma once

#include "shell/module_qml.h"
#include "step_three/ekyc_step_three_notifier.h"

struct EKycStepThreeNotifierForeign {
    Q_GADGET
    QML_FOREIGN(EKycStepThreeNotifier)
    QML_NAMED_ELEMENT(EKycStepThreeNotifier)
    QML_SINGLETON
public:
    static EKycStepThreeNotifier *create(QQmlEngine *engine, QJSEngine *)
    {
        return fromModule<&EKycModule::stepThreeNotifier>(engine);
    }
};
