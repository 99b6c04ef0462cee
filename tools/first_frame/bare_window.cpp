// The yardstick of the module's start-up and memory: a bare Qt Quick window, timed and measured the same way.

#include "first_frame_timer.h"
#include "process_memory.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

#include <cstdio>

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
    if (!QCoreApplication::arguments().contains(QStringLiteral("--resident-memory"))) {
        FirstFrameTimer::printOnFirstFrame(*window);
        return app.exec();
    }
    // Once its first frame is drawn: "resident-memory: resident-kb=N anonymous-kb=N threads=N", then it quits.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            std::printf("resident-memory: %s\n", qPrintable(ProcessMemory::describe(ProcessMemory::read())));
            std::fflush(stdout);
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        },
        static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
    return app.exec();
}
