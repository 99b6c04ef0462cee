// A bank's app around the installed module: its own window holds its own column and, beside it,
// the onboarding flow, which it walks through step one against the service the settings name
// (--base-url=...). Exits 0 once the flow reached the account number screen.
#include <ekyc/host_channel.h>
#include <ekyc/key_value_store.h>
#include <ekyc/module_settings.h>
#include <ekyc/onboarding.h>

#include "driver/screen_driver.h"
#include "driver/screen_names.h"

#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <iostream>

namespace {

using ekyc::ScreenDriver;
namespace ScreenNames = ekyc::ScreenNames;

class PrintedEvents final : public ekyc::HostChannel {
public:
    void invoke(const QString &method, const QString &argument) override
    {
        std::cout << "host event " << method.toStdString() << " '" << argument.toStdString() << "'" << std::endl;
    }
};

const char *const hostWindow = R"(
import QtQuick
import EKyc

Window {
    width: 700
    height: 812
    visible: true

    Rectangle {
        objectName: "host.column"
        width: 325
        height: parent.height
        color: "#0b3d2e"

        Text {
            anchors.centerIn: parent
            color: "white"
            text: "Ngân hàng của bạn"
        }
    }
    Item {
        objectName: "host.slot"
        x: 325
        width: parent.width - 325
        height: parent.height

        EKycFlow {}
    }
}
)";

bool fail(const std::string &why)
{
    std::cerr << "package host: " << why << std::endl;
    return false;
}

bool typeInto(const ScreenDriver &driver, const QString &path, const QString &text)
{
    QQuickItem *input = ScreenDriver::textInputIn(driver.find(path));
    if (!input)
        return fail("no field " + path.toStdString());
    driver.focus(input);
    driver.typeText(text);
    return true;
}

bool reaches(const ScreenDriver &driver, const QString &screen)
{
    if (QTest::qWaitFor([&] { return driver.find(screen) != nullptr; }, 20000))
        return true;
    return fail("the flow did not reach " + screen.toStdString());
}

bool walkStepOne(QQuickWindow &window)
{
    const ScreenDriver driver(window);
    QQuickItem *slot = window.findChild<QQuickItem *>(QStringLiteral("host.slot"));
    QQuickItem *flow = window.findChild<QQuickItem *>(QStringLiteral("ekyc.flow"));
    if (!slot || !flow || flow->parentItem() != slot)
        return fail("the flow is not in the host's own place");
    if (flow->width() != slot->width() || flow->height() != slot->height())
        return fail("the flow does not fill its place");
    if (!reaches(driver, ScreenNames::StepOne::screen))
        return false;
    if (!typeInto(driver, ScreenNames::StepOne::phoneNumber, QStringLiteral("0912345678")) ||
        !typeInto(driver, ScreenNames::StepOne::idNumber, QStringLiteral("079123456789")))
        return false;
    if (!driver.click(driver.find(ScreenNames::in(ScreenNames::StepOne::submit, ScreenNames::Kit::actionButton))))
        return fail("the continue button could not be pressed");
    if (!reaches(driver, ScreenNames::Otp::screen) ||
        !typeInto(driver, ScreenNames::Otp::box(1), QStringLiteral("123456")))
        return false;
    if (!driver.click(driver.find(ScreenNames::in(ScreenNames::Otp::confirm, ScreenNames::Kit::actionButton))))
        return fail("the confirm button could not be pressed");
    return reaches(driver, ScreenNames::StepTwo::screen);
}

} // namespace

int main(int argc, char *argv[])
{
    ekyc::EKycOnboarding::prepareApplication();
    QGuiApplication app(argc, argv);
    const auto loaded = ekyc::ModuleSettingsLoader::load(app.arguments(), QProcessEnvironment::systemEnvironment());
    if (!loaded.settings)
        return fail(loaded.error.toStdString()), 2;
    ekyc::MemoryKeyValueStore store;
    PrintedEvents events;
    ekyc::EKycOnboarding onboarding(*loaded.settings, store, events);
    QQmlApplicationEngine engine;
    onboarding.install(engine);
    engine.loadData(hostWindow);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return fail("the host's window could not be made"), 1;
    if (!walkStepOne(*window))
        return 1;
    std::cout << "package host: step one walked in the host's own window" << std::endl;
    return 0;
}
