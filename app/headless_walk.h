#pragma once

#include "shell/screen.h"
#include "walk/walk_driver.h"

#include <QCoroTask>
#include <QDir>
#include <QString>

#include <functional>
#include <optional>

class QQuickItem;
class QQuickWindow;

namespace ekyc {

class EKycModule;

// The scripted walk of the standalone app without a display: it drives the real screens the
// way a customer would (keys and taps on the offscreen window, through the WalkDriver over the
// ScreenDriver the screen tests use), saves a picture of every screen it reaches as DIR/<ScreenType>.png, and
// fails, saying where it stands, as soon as the flow reaches another screen than the one the
// script expects.
class HeadlessWalk {
public:
    // Which walk: the customer's whole journey; the same journey left once 4.1 is sent (the
    // customer closes the app); or that customer coming back on the same service, whose
    // application must open at the step it had reached, not at the first one.
    enum class Script { Whole, Interrupted, Resume };

    // Where a walk ends: once the flow reaches this screen, the walk succeeded.
    static Screen::Id endOf(Script script);

    using ShowFootage = WalkDriver::ShowFootage;

    HeadlessWalk(QQuickWindow &window, EKycModule &module, QDir outputDirectory, ShowFootage showFootage,
                 Script script = Script::Whole);

    // Told the name of each picture of a screen the walk saves (WalkDriver::OnScreenPictured).
    void setOnScreenPictured(WalkDriver::OnScreenPictured onScreenPictured)
    {
        m_walk.setOnScreenPictured(std::move(onScreenPictured));
    }

    QCoro::Task<bool> run();
    // Why the walk failed; empty while it has not.
    QString failure() const { return m_walk.failure(); }

private:
    // One screen of the script: what is done there, the request its last tap starts (running
    // while `busy` holds), and the screen the flow must go on to.
    struct Leg {
        Screen::Id screen;
        QCoro::Task<bool> (*walk)(WalkDriver &walk);
        bool (*busy)(EKycModule &module);
        Screen::Id next;
    };
    static QList<Leg> legs(Script script);

    // The screen the flow goes on to from the leg's screen once its request has ended (the one
    // opened, or the one asked for that this build has no view of); nothing when it stays.
    QCoro::Task<std::optional<Screen::Id>> leave(const Leg &leg);

    WalkDriver m_walk;
    Script m_script;
    std::optional<Screen::Id> m_missingView; // the last screen asked for that this build lacks
};

} // namespace ekyc
