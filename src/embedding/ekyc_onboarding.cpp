#include "embedding/ekyc_onboarding.h"

#include "components/fonts.h"
#include "shell/logging.h"
#include "shell/module_qml.h"
#include "step_four/contract/web_engine_startup.h"

#include <QQmlComponent>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

namespace ekyc {

EKycOnboarding::EKycOnboarding(ModuleSettings settings, KeyValueStore &store, HostChannel &hostChannel,
                               ModuleFacilities facilities)
    : m_module(std::make_unique<EKycModule>(std::move(settings), store, hostChannel,
                                            StackNavigator::moduleResources(QStringLiteral("/EKyc")), nullptr,
                                            facilities))
{
}

EKycOnboarding::~EKycOnboarding()
{
    // The engine may live on; the window's bindings must not outlive the holders they read.
    delete m_window;
}

void EKycOnboarding::prepareApplication()
{
    prepareWebEngine();
}

QObject *EKycOnboarding::show(QQmlEngine &engine)
{
    auto *window = qobject_cast<QQuickWindow *>(load(engine));
    if (!window)
        return nullptr;
    m_module->start();
    // Listing the cameras loads the multimedia back end; the first screen does not wait for it.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &m_module->cameraListing(), [this] { m_module->cameraListing().start(); },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    return window;
}

QObject *EKycOnboarding::show(QQmlEngine &engine, const QList<CameraDescriptor> &cameras)
{
    QObject *window = load(engine);
    if (window)
        m_module->start(cameras);
    return window;
}

QObject *EKycOnboarding::load(QQmlEngine &engine)
{
    // The application keeps every font it is given, for good: a host that runs the flow again must not
    // load them again (2 MB a run).
    static const bool fontsRegistered = registerFonts();
    if (!fontsRegistered)
        qCWarning(lcShell) << "the bundled fonts could not be loaded; texts use the system's fonts";
    installModule(engine, *m_module);
    m_root = std::make_unique<QQmlComponent>(&engine, QUrl(QStringLiteral("qrc:/EKyc/shell/EKycApp.qml")));
    QObject *window = m_root->create();
    if (!window) {
        qCCritical(lcShell).noquote() << "the module's root view could not be loaded:" << m_root->errorString();
        return nullptr;
    }
    // Whichever goes first, this object or the engine, takes the window with it.
    window->setParent(&engine);
    m_window = window;
    return window;
}

} // namespace ekyc
