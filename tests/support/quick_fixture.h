#pragma once

#include <QImage>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QVariantMap>
#include <QtTest/qtestcase.h>

// One QML scene for a test: an offscreen phone-sized window whose content is a component of
// the EKyc module, and the few gestures a customer makes on it.
//
// Items are found by a path of object names, "owner/part": each name is looked up among the
// descendants of the item found for the name before it, starting at the window's content (which
// also holds the open pop-ups). A name must match exactly one item there.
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

    // The item at `path`, or null when no item or more than one matches.
    QQuickItem *find(const QString &path) const;
    // Why find(path) fails: the failing name and the object names present where it was looked up.
    QString explainMissing(const QString &path) const;

    // Presses and releases the left button at the item's centre.
    void click(QQuickItem *item);
    // Gives the item the active focus, as a tap on it would.
    void focus(QQuickItem *item);
    // Takes the active focus away from whatever holds it, as a tap outside every field does.
    void removeFocus();
    // Types into the item with the active focus, one key per character; any characters
    // (Vietnamese included) arrive as the key events' text.
    void typeText(const QString &text);
    void pressBackspace(int times = 1);

    // The window as drawn now.
    QImage grab();
    // Writes grab() as a PNG; returns false when it cannot be written.
    [[nodiscard]] bool grabToPng(const QString &fileName);

private:
    bool create(QQmlComponent &component, const QVariantMap &initialProperties);
    QQuickItem *resolve(const QString &path, QString *failure) const;

    QQmlEngine m_engine;
    QQuickWindow m_window;
    QPointer<QQuickItem> m_root;
    QQuickItem *m_focusSink = nullptr;
};

// Declares `var` as the item at `path` of `fixture`, or fails the test function, naming what
// is missing, when there is no such item.
#define QUICK_FIND(var, fixture, path)                                                                                 \
    QQuickItem *var = (fixture).find(path);                                                                            \
    QVERIFY2(var, qPrintable((fixture).explainMissing(path)))
