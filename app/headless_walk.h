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
    // How a part of the walk ended.
    enum class Leg {
        Next,       // the flow moved on to the next screen
        BuildsEdge, // the flow asked for a screen this build does not have yet: the walk is done
        Failed,
    };

    QCoro::Task<Leg> walkStepOne();
    QCoro::Task<Leg> walkOtp();
    QCoro::Task<Leg> walkStepTwo();

    // Waits until the flow leaves `screen` after a control was used; `what` names the request
    // in the message when it does not.
    QCoro::Task<Leg> leave(QString screen, QString what);
    QCoro::Task<bool> waitForScreen(QString screen);
    QCoro::Task<> settle();
    bool saveScreen(const QString &name);
    QQuickItem *item(const QString &objectName);
    void typeInto(const QString &objectName, const QString &text);
    void clearField(const QString &objectName);
    void tap(const QString &objectName);
    void tapBlankArea();
    // Scrolls the page that holds the item so that the item is near its top.
    void scrollTo(const QString &objectName);

    QQuickWindow &m_window;
    EKycModule &m_module;
    QDir m_out;
    bool m_failed = false; // a control the script needs was missing
    QString m_missingView; // the last screen the flow asked for that this build lacks
};
