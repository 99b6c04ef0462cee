#pragma once

#include "driver/screen_driver.h"

#include <QImage>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QVariantMap>
#include <QtTest/qtestcase.h>

namespace ekyc {

// One QML scene for a test: an offscreen phone-sized window whose content is a component of
// the EKyc module, and the few gestures a customer makes on it, made through the ScreenDriver
// that the offscreen walk uses too (paths of object names: see ScreenDriver).
//
//     QuickFixture fx;
//     QVERIFY(fx.loadQml("EKycEditText { title: 'Họ tên' }"));
//     QUICK_FIND(input, fx, "EKycEditText.input");
//     fx.click(input);
//     fx.typeText("Nguyễn");
class QuickFixture {
public:
    explicit QuickFixture(QSize windowSize = {375, 812});
    ~QuickFixture();

    // Loads a QML document body, with QtQuick, QtQuick.Controls, QtQuick.Layouts and EKyc
    // imported for it, as the window's content; the content fills the window. Returns false
    // (with the QML errors printed) when it does not load. Error line numbers count one line
    // more than the body has, for the imports.
    [[nodiscard]] bool loadQml(const QByteArray &body, const QVariantMap &initialProperties = {});
    // Same, from a file (e.g. "qrc:/EKyc/step_one/EKycStepOne.qml"). Context properties and
    // module objects a screen needs are given to engine() before loading.
    [[nodiscard]] bool load(const QUrl &url, const QVariantMap &initialProperties = {});

    QQmlEngine &engine() { return m_engine; }
    QQuickWindow &window() { return m_window; }
    // The loaded content; null before a successful load.
    QQuickItem *root() const { return m_root; }

    const ScreenDriver &driver() const { return m_driver; }

    // The item at `path`, or null when no item or more than one matches.
    QQuickItem *find(const QString &path) const { return m_driver.find(path); }
    // Why find(path) fails: the failing name and the object names present where it was looked up.
    QString explainMissing(const QString &path) const { return m_driver.explainMissing(path); }

    // Taps the item's centre once the layout has settled; false when it is missing or hidden.
    bool click(QQuickItem *item) { return m_driver.click(item); }
    // Gives the item the active focus, as a tap on it would.
    void focus(QQuickItem *item) { m_driver.focus(item); }
    // Takes the active focus away from whatever holds it, as a tap outside every field does.
    void removeFocus();
    // Types into the item with the active focus, one key per character.
    void typeText(const QString &text) { m_driver.typeText(text); }
    void pressBackspace(int times = 1) { m_driver.pressBackspace(times); }

    // The window as drawn now.
    QImage grab() { return m_driver.grab(); }
    // Writes grab() as a PNG; returns false when it cannot be written.
    [[nodiscard]] bool grabToPng(const QString &fileName);

private:
    bool create(QQmlComponent &component, const QVariantMap &initialProperties);

    QQmlEngine m_engine;
    QQuickWindow m_window;
    ScreenDriver m_driver{m_window};
    QPointer<QQuickItem> m_root;
    QQuickItem *m_focusSink = nullptr;
};

// Declares `var` as the item at `path` of `fixture`, or fails the test function, naming what
// is missing, when there is no such item.
#define QUICK_FIND(var, fixture, path)                                                                                 \
    QQuickItem *var = (fixture).find(path);                                                                            \
    QVERIFY2(var, qPrintable((fixture).explainMissing(path)))

} // namespace ekyc
