#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QQuickItem;
class QQuickWindow;

namespace ekyc {

// Drives the screens of a Qt Quick window the way a customer does: taps, focus and keys. The
// offscreen walk of the standalone app and the screen tests share it, so both find controls by
// the same names (screen_names.h) and act on them the same way.
//
// Items are found by a path of object names, "owner/part": each name is looked up among the
// descendants of the item found for the name before it, starting at the window's content (which
// also holds the open pop-ups). A name must match exactly one item there.
class ScreenDriver {
public:
    explicit ScreenDriver(QQuickWindow &window);

    QQuickWindow &window() const { return m_window; }

    // The item at `path`, or null when no item or more than one matches.
    QQuickItem *find(const QString &path) const;
    // Why find(path) fails: the failing name and the object names present where it was looked up.
    QString explainMissing(const QString &path) const;
    // The first text input inside `item` (the item itself when it is one), or null.
    static QQuickItem *textInputIn(QQuickItem *item);

    // Waits until no layout or binding is still to be polished, so that items stand where the
    // customer would see them. False when that does not happen within `timeoutMs`.
    bool settle(int timeoutMs = 5000) const;
    // Scrolls the pages that hold the item until it is inside the window, if it is not.
    void scrollIntoView(QQuickItem *item) const;
    // Scrolls the pages that hold the item so that it stands near their top, as far as they
    // scroll (for a picture of what lies below it).
    void scrollToTop(QQuickItem *item) const;
    // Scrolls the pages that hold the item to their end (for a picture of how a page ends).
    void scrollToEnd(QQuickItem *item) const;
    // Brings the item into view, lets the layout settle, then presses and releases the left
    // button at its centre. False when the item is missing or not shown.
    bool click(QQuickItem *item) const;
    // A double tap at the item's centre: a second tap at the same point 150 ms after the first on
    // the events' clock, quicker than the double-tap interval. In between, `untilSecondTap` (when
    // given) is waited for, up to five seconds: what the first tap started and the customer's
    // second finger is slower than, such as the service's answer that opens the next screen.
    // False when the item is missing or not shown, or `untilSecondTap` never holds (no second tap).
    bool doubleClick(QQuickItem *item, const std::function<bool()> &untilSecondTap = {}) const;
    // Taps the link to `target` (its href) inside the rich text `text` draws. False when the
    // text is missing or hidden, or draws no such link.
    bool clickLink(QQuickItem *text, const QString &target) const;
    // Gives the item the active focus, as a tap on it would.
    void focus(QQuickItem *item) const;
    // Types into the item with the active focus, one key per character; any characters
    // (Vietnamese included) arrive as the key events' text.
    void typeText(const QString &text) const;
    void pressBackspace(int times = 1) const;
    // Focuses the first text input inside `item` and empties it, one backspace per character,
    // as a customer would. False when `item` holds no text input.
    bool clearTextIn(QQuickItem *item) const;

    // The window as drawn now.
    QImage grab() const;

private:
    enum class Scroll { IntoView, ToTop, ToEnd };
    void scroll(QQuickItem *item, Scroll how) const;
    QQuickItem *resolve(const QString &path, QString *failure) const;

    QQuickWindow &m_window;
};

} // namespace ekyc
