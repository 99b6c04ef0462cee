#include "embedding/ekyc_onboarding.h"
#include "shell/host_channel.h"
#include "ekyc/key_value_store.h"

#include <QGuiApplication>
#include <QQmlEngine>

#include <iostream>

using namespace ekyc;

// Shows the flow's first screen and reports where the module stands.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    MemoryKeyValueStore store;
    JsonLinesHostChannel events;
    EKycOnboarding onboarding({}, store, events);
    QQmlEngine engine;
    if (!onboarding.show(engine, {}))
        return 1;
    const QString screen = onboarding.module().navigator().currentScreen();
    std::cout << "host shows " << screen.toStdString() << std::endl;
    return screen == QStringLiteral("EKycStepOne") ? 0 : 1;
}
