#pragma once

#include "driver/screen_driver.h"
#include "shell/screen.h"

#include <QCoroTask>
#include <QDir>
#include <QString>

#include <functional>
#include <optional>

class EKycModule;
class QQuickItem;
class QQuickWindow;

// The scripted walk of the standalone app without a display: it drives the real screens the
// way a customer would (keys and taps on the offscreen window, through the ScreenDriver the
// screen tests use), saves a picture of every screen it reaches as DIR/<ScreenType>.png, and
// fails, saying where it stands, as soon as the flow reaches another screen than the one the
// script expects.
class HeadlessWalk {
public:
    // Where the walk of this build ends: once the flow reaches this screen, the walk succeeded.
    static constexpr Screen::Id end = Screen::Id::EKycStepThree;

    HeadlessWalk(QQuickWindow &window, EKycModule &module, QDir outputDirectory);

    QCoro::Task<bool> run();
    // Why the walk failed; empty while it has not.
    QString failure() const { return m_failure; }

private:
    // One screen of the script: what is done there, the request its last tap starts (running
    // while `busy` holds), and the screen the flow must go on to.
    struct Leg {
        Screen::Id screen;
        QCoro::Task<bool> (HeadlessWalk::*walk)();
        bool (*busy)(EKycModule &module);
        Screen::Id next;
    };
    static const QList<Leg> &legs();

    QCoro::Task<bool> walkStepOne();
    QCoro::Task<bool> walkOtp();
    QCoro::Task<bool> walkStepTwo();

    // The screen the flow goes on to from the leg's screen once its request has ended (the one
    // opened, or the one asked for that this build has no view of); nothing when it stays.
    QCoro::Task<std::optional<Screen::Id>> leave(const Leg &leg);
    // Waits, letting the event loop run, until `condition` holds; false when it does not within
    // a bound meant only for a service that never answers.
    QCoro::Task<bool> waitUntil(std::function<bool()> condition);
    std::optional<Screen::Id> shownScreen() const;

    bool fail(const QString &why);
    bool saveScreen(const QString &name);
    QQuickItem *item(const QString &path);
    bool tap(const QString &path);
    bool typeInto(const QString &path, const QString &text);
    bool clear(const QString &path);
    bool tapBlankArea();

    EKycModule &m_module;
    ScreenDriver m_driver;
    QDir m_out;
    QString m_failure;
    std::optional<Screen::Id> m_missingView; // the last screen asked for that this build lacks
};
