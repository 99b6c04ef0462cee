#pragma once

#include <QCoroTask>
#include <QDir>
#include <QString>

class EKycModule;
class QQuickItem;
class QQuickWindow;

// The scripted walk of the standalone app without a display: it drives the real screens the
// way a customer would (keys and taps on the offscreen window), saves a picture of every
// screen it reaches as DIR/<ScreenType>.png and reports whether the flow went as scripted.
class HeadlessWalk {
public:
    HeadlessWalk(QQuickWindow &window, EKycModule &module, QDir outputDirectory);

    QCoro::Task<bool> run();

private:
    QCoro::Task<bool> walkStepOne();

    QCoro::Task<bool> waitForScreen(const QString &screen);
    QCoro::Task<> settle();
    bool saveScreen(const QString &name);
    QQuickItem *item(const QString &objectName);
    void typeInto(const QString &objectName, const QString &text);
    void clearField(const QString &objectName);
    void tap(const QString &objectName);
    void tapBlankArea();

    QQuickWindow &m_window;
    EKycModule &m_module;
    QDir m_out;
    bool m_failed = false; // a control the script needs was missing
    QString m_missingView; // the last screen the flow asked for that this build lacks
};
