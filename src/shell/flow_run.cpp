#include "shell/flow_run.h"

#include "foundation/logging.h"
#include "shell/ekyc_module.h"
#include "shell/module_qml.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace ekyc {

namespace {
constexpr const char *runProperty = "_ekycFlowRun";
}

FlowRun::FlowRun(EKycModule &module, QObject *parent) : QObject(parent), m_module(module)
{
    connect(&m_module, &EKycModule::closeRequested, this, &FlowRun::closeRequested);
}

void FlowRun::install(QQmlEngine &engine)
{
    installModule(engine, m_module);
    engine.setProperty(runProperty, QVariant::fromValue(this));
}

FlowRun *FlowRun::create(QQmlEngine *engine, QJSEngine *)
{
    auto *run = engine->property(runProperty).value<FlowRun *>();
    if (!run)
        qFatal("the EKyc flow was made in an engine no run was installed into");
    QJSEngine::setObjectOwnership(run, QJSEngine::CppOwnership);
    return run;
}

void FlowRun::flowCompleted(QQuickItem *flow)
{
    if (m_started) {
        qCWarning(lcShell) << "a second flow item was made for one run; it shows nothing";
        return;
    }
    m_started = true;
    if (m_cameras) {
        m_module.start(*m_cameras);
        return;
    }
    m_module.start();
    // Listing the cameras loads the multimedia back end; the first screen does not wait for it. An item
    // made before its window is set (a C++ host's) gets one later, perhaps after a null one.
    if (flow->window()) {
        listCamerasAfterFirstFrame(flow->window());
        return;
    }
    m_waitForWindow = connect(flow, &QQuickItem::windowChanged, this, [this](QQuickWindow *window) {
        if (!window)
            return;
        disconnect(m_waitForWindow);
        listCamerasAfterFirstFrame(window);
    });
}

void FlowRun::listCamerasAfterFirstFrame(QQuickWindow *window)
{
    // This run lives no longer than its module, and the connection ends with this run.
    connect(
        window, &QQuickWindow::frameSwapped, this, [this] { m_module.cameraListing().start(); },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

} // namespace ekyc
