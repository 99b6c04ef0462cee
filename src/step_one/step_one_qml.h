#pragma once

#include "shell/module_qml.h"
#include "step_one/ekyc_step_one_notifier.h"

namespace ekyc {

struct EKycStepOneNotifierForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::EKycStepOneNotifier)
    QML_NAMED_ELEMENT(EKycStepOneNotifier)
    QML_SINGLETON
public:
    static EKycStepOneNotifier *create(QQmlEngine *engine, QJSEngine *)
    {
        return fromModule<&EKycModule::stepOneNotifier>(engine);
    }
};

} // namespace ekyc
