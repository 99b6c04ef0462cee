#include "step_four/contract/web_engine_startup.h"

#include <QByteArray>
#include <QtGlobal>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <unistd.h>

void prepareWebEngine()
{
    // Chromium will not start its sandbox as root, which is how containers and CI run; any other
    // user keeps it. The operator's own choice, made in the environment, stands.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
    QtWebEngineQuick::initialize();
}
