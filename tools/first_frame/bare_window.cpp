// The yardstick of the module's start-up: a bare Qt Quick window, timed the same way.

#include "first_frame_timer.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

namespace ekyc {

} // namespace ekyc

using namespace ekyc;

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(QByteArrayLiteral("import QtQuick\nWindow { width: 375; height: 812; visible: true; "
                                      "color: \"white\"; Text { anchors.centerIn: parent; text: \"Hello\" } }"));
    auto *window =
        engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;
    FirstFrameTimer::printOnFirstFrame(*window);
    return app.exec();
}
