#include "ekyc/onboarding.h"

#include "components/fonts.h"
#include "embedding/onboarding_access.h"
#include "shell/ekyc_module.h"
#include "shell/flow_run.h"
#include "foundation/logging.h"
#include "step_four/contract/web_engine_startup.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

namespace ekyc {

struct EKycOnboarding::Private {
    Private(ModuleSettings settings, KeyValueStore &store, HostChannel &hostChannel, ModuleFacilities facilities)
        : module(std::move(settings), store, hostChannel, StackNavigator::moduleResources(QStringLiteral("/EKyc")),
                 nullptr, facilities)
    {
    }

    EKycModule module;
    FlowRun run{module};
    QPointer<QQmlEngine> engine;
    std::unique_ptr<QQmlComponent> component;
    // The flow's item or the window around it, whichever this run made.
    QPointer<QObject> made;
};

EKycOnboarding::EKycOnboarding(ModuleSettings settings, KeyValueStore &store, HostChannel &hostChannel,
                               ModuleFacilities facilities, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>(std::move(settings), store, hostChannel, facilities))
{
    connect(&d->run, &FlowRun::closeRequested, this, &EKycOnboarding::closeRequested);
}

EKycOnboarding::~EKycOnboarding()
{
    // The engine may live on; the flow's bindings must not outlive the holders they read.
    delete d->made;
}

void EKycOnboarding::prepareApplication()
{
    prepareWebEngine();
}

void EKycOnboarding::install(QQmlEngine &engine)
{
    if (d->engine) {
        if (d->engine != &engine)
            qCWarning(lcShell) << "a run serves one engine; it stays in the one it was installed into";
        return;
    }
    // The application keeps every font it is given, for good: a host that runs the flow again must not
    // load them again (2 MB a run).
    static const bool fontsRegistered = registerFonts();
    if (!fontsRegistered)
        qCWarning(lcShell) << "the bundled fonts could not be loaded; texts use the system's fonts";
    d->engine = &engine;
    d->run.install(engine);
}

QQuickItem *EKycOnboarding::createFlow(QQmlEngine &engine, QQuickItem *parent)
{
    install(engine);
    d->component = std::make_unique<QQmlComponent>(&engine, QUrl(QStringLiteral("qrc:/EKyc/shell/EKycFlow.qml")));
    // The item takes its parent before it completes: it fills it and starts in its window.
    QObject *object = d->component->beginCreate(engine.rootContext());
    auto *flow = qobject_cast<QQuickItem *>(object);
    if (!flow) {
        delete object;
        qCCritical(lcShell).noquote() << "the flow could not be made:" << d->component->errorString();
        return nullptr;
    }
    flow->setParentItem(parent);
    flow->setParent(parent);
    d->component->completeCreate();
    d->made = flow;
    return flow;
}

QObject *EKycOnboarding::show(QQmlEngine &engine)
{
    install(engine);
    d->component = std::make_unique<QQmlComponent>(&engine, QUrl(QStringLiteral("qrc:/EKyc/shell/EKycWindow.qml")));
    QObject *window = d->component->create();
    if (!window) {
        qCCritical(lcShell).noquote() << "the flow's window could not be made:" << d->component->errorString();
        return nullptr;
    }
    // Whichever goes first, this object or the engine, takes the window with it.
    window->setParent(&engine);
    d->made = window;
    return window;
}

void EKycOnboarding::useCameras(const QList<CameraDescriptor> &cameras)
{
    d->run.useCameras(cameras);
}

EKycModule &OnboardingAccess::module(EKycOnboarding &onboarding)
{
    return onboarding.d->module;
}

} // namespace ekyc
