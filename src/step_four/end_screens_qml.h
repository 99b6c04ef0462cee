#pragma once

#include "shell/module_qml.h"
#include "step_four/confirm/confirmation_links.h"

namespace ekyc {

struct ConfirmationLinksForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::ConfirmationLinks)
    QML_NAMED_ELEMENT(EKycConfirmationLinks)
    QML_SINGLETON
public:
    static ConfirmationLinks *create(QQmlEngine *engine, QJSEngine *)
    {
        return fromModule<&EKycModule::confirmationLinks>(engine);
    }
};

} // namespace ekyc
