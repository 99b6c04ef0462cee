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
    // Qt WebEngine draws into a context shared with the windows' scene graph. These two settings
    // are what its own initialisation would make; made here, the library (150 MB with Chromium)
    // loads with the contract screen instead of before the first frame of the first one.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    const QSGRendererInterface::GraphicsApi api = QQuickWindow::graphicsApi();
    if (api != QSGRendererInterface::OpenGL && api != QSGRendererInterface::Vulkan &&
        api != QSGRendererInterface::Metal && api != QSGRendererInterface::Direct3D11)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

} // namespace ekyc
