#pragma once

#include "driver/screen_driver.h"
#include "shell/screen.h"

#include <QCoroTask>
#include <QDir>
#include <QString>

#include <chrono>
#include <coroutine>
#include <functional>
#include <optional>

class QQuickItem;
class QTextStream;
class QQuickWindow;

namespace ekyc {

class EKycModule;

// What every leg of the walk does on the shown screen, the way a customer would: taps, typing,
// the pickers, waiting for the flow, and a checked picture of each screen it reaches. The first
// failure is kept, saying where the walk stands.
class WalkDriver {
public:
    // Puts the camera footage named `name` (a picture or video of the virtual camera's own, such as
    // "front.png") on camera entry `entry`; returns why it cannot, empty when it did.
    using ShowFootage = std::function<QString(int entry, const QString &name)>;
    // Told the name of each picture of a screen as it stands (not of its end), once it is saved.
    using OnScreenPictured = std::function<void(const QString &name)>;

    WalkDriver(QQuickWindow &window, EKycModule &module, QDir outputDirectory, ShowFootage showFootage);

    EKycModule &module() { return m_module; }
    ScreenDriver &screens() { return m_driver; }
    // Why the walk failed; empty while it has not.
    QString failure() const { return m_failure; }

    void setOnScreenPictured(OnScreenPictured onScreenPictured) { m_onScreenPictured = std::move(onScreenPictured); }

    // Makes the folder the pictures go to; fails when it cannot.
    bool makeOutputFolder();
    // Keeps `why` unless a failure came first; always false, so that a leg can return it.
    bool fail(const QString &why);
    // Saves the window as DIR/<name>.png and fails when a text on it is cut or a control has no name.
    bool saveScreen(const QString &name);
    // saveScreen(name) as the page stands, and when the shown screen's page is longer than the
    // window, its end too as <name>-end; the page is then put back where it stood.
    bool saveScreenAndItsEnd(const QString &name);
    // Scrolls the shown screen's page so that its picture starts at the item at `path`; fails when the page's top
    // edge is left across a text, which the picture would show cut in two.
    bool startPictureAt(const QString &path);
    // Shows footage `name` on camera entry `entry`; fails saying why it cannot.
    bool showFootage(int entry, const QString &name);

    // `part` inside the screen on top: the screens below keep their own controls of the same names.
    QString onShownScreen(const QString &part) const;
    std::optional<Screen::Id> shownScreen() const;
    QQuickItem *item(const QString &path);
    bool tap(const QString &path);
    bool typeInto(const QString &path, const QString &text);
    bool clear(const QString &path);
    bool tapBlankArea();
    // Taps the picker box at `box` (a path on the shown screen), types `filter` into the search
    // page it opens (when not empty), optionally pictures the page, and taps the entry at `row`;
    // true once the form shows again.
    QCoro::Task<bool> pickOnSearchPage(const QString &box, const QString &filter, int row, bool picture = false);
    // Picks the option at `row` of the drop-down at `path` on the shown screen.
    bool pickDropDown(const QString &path, int row);

    // Waits, letting the event loop run, until `condition` holds; false when it does not within
    // a bound meant only for a service that never answers.
    QCoro::Task<bool> waitUntil(std::function<bool()> condition);

private:
    // The page that scrolls the screen shown now; null when it has none.
    QQuickItem *shownPage() const;
    bool savePicture(const QString &name);

    EKycModule &m_module;
    ScreenDriver m_driver;
    QDir m_out;
    ShowFootage m_showFootage;
    OnScreenPictured m_onScreenPictured;
    QString m_failure;
};

// Resumes the walk from the event loop after `delay`. The walk never resumes inside a signal
// emission of an object that the walk itself owns and destroys.
struct Pause {
    std::chrono::milliseconds delay;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> walk) const;
    void await_resume() const noexcept {}
};

// Where the walk says what it does and where it failed: standard error.
QTextStream &walkLog();

// The screen's name, or "no screen".
QString nameOf(std::optional<Screen::Id> screen);

} // namespace ekyc
