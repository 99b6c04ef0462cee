#include "step_four/contract/web_engine_startup.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QQuickWindow>
#include <QtGlobal>

#include <unistd.h>

namespace ekyc {

void prepareWebEngine()
{
    // Chromium will not start its sandbox as root, which is how containers and CI run; any other
    // user keeps it. The operator's own choice, made in the environment, stands.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
    // Without the sandbox, the zygote that Chromium forks its page processes from guards nothing, and it
    // stays for the program's life once the contract has been shown: two processes of about 50 MB. Started
    // on their own instead, the page processes end with the contract screen. (The sandbox needs the zygote.)
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!webEngineSandboxed() && !flags.contains("zygote"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-zygote").trimmed());
    // Qt WebEngine draws into a context shared with the windows' scene graph. These two settings
    // are what its own initialisation would make; made here, the library (150 MB with Chromium)
    // loads with the contract screen instead of before the first frame of the first one.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    const QSGRendererInterface::GraphicsApi api = QQuickWindow::graphicsApi();
    if (api != QSGRendererInterface::OpenGL && api != QSGRendererInterface::Vulkan &&
        api != QSGRendererInterface::Metal && api != QSGRendererInterface::Direct3D11)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

bool webEngineSandboxed()
{
    return !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") &&
           !qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox");
}

} // namespace ekyc
