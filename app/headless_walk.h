#pragma once

#include "driver/screen_driver.h"
#include "shell/screen.h"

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
// way a customer would (keys and taps on the offscreen window, through the ScreenDriver the
// screen tests use), saves a picture of every screen it reaches as DIR/<ScreenType>.png, and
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

    // Puts the camera footage named `name` (a picture or video of the virtual camera's own, such as
    // "front.png") on camera entry `entry`; returns why it cannot, empty when it did.
    using ShowFootage = std::function<QString(int entry, const QString &name)>;

    HeadlessWalk(QQuickWindow &window, EKycModule &module, QDir outputDirectory, ShowFootage showFootage,
                 Script script = Script::Whole);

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
    static QList<Leg> legs(Script script);

    QCoro::Task<bool> walkStepOne();
    QCoro::Task<bool> walkOtp();
    QCoro::Task<bool> walkStepTwo();
    // The application comes back holding its special number: the customer keeps the phone number
    // instead, and the flow goes on where the application stood.
    QCoro::Task<bool> walkResumedStepTwo();
    QCoro::Task<bool> walkStepThree();
    QCoro::Task<bool> walkFrontCamera();
    QCoro::Task<bool> walkFrontReview();
    QCoro::Task<bool> walkBackCamera();
    QCoro::Task<bool> walkBackReview();
    QCoro::Task<bool> walkLivenessInstruction();
    QCoro::Task<bool> walkLiveness();
    QCoro::Task<bool> walkFourPointOne();
    QCoro::Task<bool> walkFourPointTwo();
    QCoro::Task<bool> walkConfirm();
    QCoro::Task<bool> walkFinalOtp();
    // Types the sandbox's OTP into the shown OTP screen, pictures it as `picture` and confirms.
    QCoro::Task<bool> enterOtp(const QString &picture);
    // Taps the picker box at `box` (a path on the shown screen), types `filter` into the search
    // page it opens (when not empty), optionally pictures the page, and taps the entry at `row`;
    // true once the form shows again.
    QCoro::Task<bool> pickOnSearchPage(const QString &box, const QString &filter, int row, bool picture = false);
    // Picks the option at `row` of the drop-down at `path` on the shown screen.
    bool pickDropDown(const QString &path, int row);

    // Shows `footage` on the document camera and waits until the preview has drawn a few frames of it.
    QCoro::Task<bool> showDocument(const QString &footage);
    // Presses the capture button until the picture is classified (the screen's document model
    // loads in the background; a press before has no effect): until `classified` holds.
    QCoro::Task<bool> captureUntil(std::function<bool()> classified);

    // The screen the flow goes on to from the leg's screen once its request has ended (the one
    // opened, or the one asked for that this build has no view of); nothing when it stays.
    QCoro::Task<std::optional<Screen::Id>> leave(const Leg &leg);
    // Waits, letting the event loop run, until `condition` holds; false when it does not within
    // a bound meant only for a service that never answers.
    QCoro::Task<bool> waitUntil(std::function<bool()> condition);
    std::optional<Screen::Id> shownScreen() const;

    bool fail(const QString &why);
    bool saveScreen(const QString &name);
    // `part` inside the screen on top: the screens below keep their own controls of the same names.
    QString onShownScreen(const QString &part) const;
    QQuickItem *item(const QString &path);
    bool tap(const QString &path);
    bool typeInto(const QString &path, const QString &text);
    bool clear(const QString &path);
    bool tapBlankArea();

    EKycModule &m_module;
    ScreenDriver m_driver;
    QDir m_out;
    ShowFootage m_showFootage;
    Script m_script;
    QString m_failure;
    std::optional<Screen::Id> m_missingView; // the last screen asked for that this build lacks
};

} // namespace ekyc
