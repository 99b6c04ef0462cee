#include "profiling/keystroke_probe.h"

#include "driver/screen_driver.h"
#include "driver/screen_names.h"

#include <QCoroSignal>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <iostream>

namespace ekyc {

namespace {

// A mark is an empty object made from a component of its own name, qrc:/keystroke-profile/WHAT.qml:
// the profiler records the making with that name on its own clock, and scripts/binding-figure
// finds the acts by it. (It records debug messages too, but drops their text from the trace.)
void mark(QQuickWindow &window, const QString &what)
{
    QQmlComponent component(qmlEngine(window.contentItem()));
    component.setData("import QtQml\nQtObject {}\n", QUrl(QStringLiteral("qrc:/keystroke-profile/%1.qml").arg(what)));
    delete component.create();
}

// Until the window has drawn what is pending, and then a frame more: the second frame is the idle
// one, drawn only once the first one's polish and bindings have ended.
QCoro::Task<> drawnAndIdle(QQuickWindow &window)
{
    for (int frame = 0; frame < 2; ++frame) {
        window.update();
        co_await qCoro(&window, &QQuickWindow::frameSwapped);
    }
}

} // namespace

QCoro::Task<bool> profileOneKeystroke(QQuickWindow &window)
{
    namespace Names = ScreenNames::FourPointTwo;
    const ScreenDriver screens(window);
    QQuickItem *input = ScreenDriver::textInputIn(screens.find(ScreenNames::in(Names::screen, Names::email)));
    if (!input) {
        std::cerr << "ekyc: the keystroke's profile found no e-mail field on 4.2" << std::endl;
        co_return false;
    }
    // Scrolling to the field and focusing it redraw the form as well: both are drawn before the mark.
    screens.scrollIntoView(input);
    screens.focus(input);
    co_await drawnAndIdle(window);
    mark(window, QStringLiteral("typing"));
    screens.typeText(QStringLiteral("a"));
    co_await drawnAndIdle(window);
    mark(window, QStringLiteral("drawn"));
    mark(window, QStringLiteral("leaving"));
    QTest::keyClick(&window, Qt::Key_Tab);
    co_await drawnAndIdle(window);
    mark(window, QStringLiteral("drawn"));
    if (input->hasActiveFocus()) {
        std::cerr << "ekyc: Tab left the focus on the 4.2 e-mail field" << std::endl;
        co_return false;
    }
    co_return true;
}

} // namespace ekyc
