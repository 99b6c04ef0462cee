#pragma once

#include "helpers/event_helper.h"
#include "helpers/toast_helper.h"
#include "shell/dialog_service.h"
#include "shell/ekyc_module.h"
#include "shell/navigator.h"

#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

namespace ekyc {

// Makes `module` the one the engine's QML singletons come from. The module must outlive the
// engine's use of them; it keeps ownership of everything it hands out.
void installModule(QQmlEngine &engine, EKycModule &module);
EKycModule &moduleOf(QQmlEngine *engine);

// The singleton `create` of a module-owned object: the instance the composition root made.
template <auto Getter> auto *fromModule(QQmlEngine *engine)
{
    auto *object = &(moduleOf(engine).*Getter)();
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

struct EKycNavigatorForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::StackNavigator)
    QML_NAMED_ELEMENT(EKycNavigator)
    QML_SINGLETON
public:
    static StackNavigator *create(QQmlEngine *engine, QJSEngine *)
    {
        return fromModule<&EKycModule::navigator>(engine);
    }
};

struct EKycDialogsForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::ModalDialogService)
    QML_NAMED_ELEMENT(EKycDialogs)
    QML_SINGLETON
public:
    static ModalDialogService *create(QQmlEngine *engine, QJSEngine *)
    {
        return fromModule<&EKycModule::dialogs>(engine);
    }
};

struct ToastHelperForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::ToastHelper)
    QML_NAMED_ELEMENT(ToastHelper)
    QML_SINGLETON
public:
    static ToastHelper *create(QQmlEngine *engine, QJSEngine *) { return fromModule<&EKycModule::toasts>(engine); }
};

struct EventHelperForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::EventHelper)
    QML_NAMED_ELEMENT(EventHelper)
    QML_SINGLETON
public:
    static EventHelper *create(QQmlEngine *engine, QJSEngine *) { return fromModule<&EKycModule::events>(engine); }
};

} // namespace ekyc
