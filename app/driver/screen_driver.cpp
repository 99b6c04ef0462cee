#include "screen_driver.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <QtTest/qtestsystem.h>

#include <algorithm>

namespace ekyc {

namespace {

void collectNamed(QQuickItem *base, const QString &name, QList<QQuickItem *> &found)
{
    for (QQuickItem *child : base->childItems()) {
        // A Page's content item takes the page's type name, which is the screen's own name.
        if (child->objectName() == name && !child->inherits("QQuickContentItem"))
            found << child;
        collectNamed(child, name, found);
    }
}

void collectNames(QQuickItem *base, QStringList &names)
{
    for (QQuickItem *child : base->childItems()) {
        if (!child->objectName().isEmpty())
            names << child->objectName();
        collectNames(child, names);
    }
}

// The key that would type `codePoint` on a Latin keyboard; the others travel as text only.
Qt::Key keyFor(char32_t codePoint)
{
    if (codePoint < 0x80 && QChar::isPrint(codePoint))
        return Qt::Key(QChar::toUpper(codePoint));
    return Qt::Key_unknown;
}

bool isShown(const QQuickItem *item)
{
    return item->isVisible() && item->window();
}

} // namespace

ScreenDriver::ScreenDriver(QQuickWindow &window) : m_window(window) {}

QQuickItem *ScreenDriver::resolve(const QString &path, QString *failure) const
{
    QQuickItem *base = m_window.contentItem();
    for (const QString &name : path.split(u'/')) {
        QList<QQuickItem *> found;
        collectNamed(base, name, found);
        if (found.size() != 1) {
            if (failure) {
                QStringList names;
                collectNames(base, names);
                names.removeDuplicates();
                *failure = QStringLiteral("%1 items named \"%2\" (path \"%3\"); names there: %4")
                               .arg(found.size())
                               .arg(name, path, names.join(QStringLiteral(", ")));
            }
            return nullptr;
        }
        base = found.first();
    }
    return base;
}

QQuickItem *ScreenDriver::find(const QString &path) const
{
    return resolve(path, nullptr);
}

QString ScreenDriver::explainMissing(const QString &path) const
{
    QString failure;
    return resolve(path, &failure) ? QStringLiteral("\"%1\" is there").arg(path) : failure;
}

QQuickItem *ScreenDriver::textInputIn(QQuickItem *item)
{
    if (!item)
        return nullptr;
    if (item->inherits("QQuickTextInput"))
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = textInputIn(child))
            return found;
    }
    return nullptr;
}

bool ScreenDriver::settle(int timeoutMs) const
{
    return QQuickTest::qWaitForPolish(&m_window, timeoutMs);
}

void ScreenDriver::scrollIntoView(QQuickItem *item) const
{
    scroll(item, Scroll::IntoView);
}

void ScreenDriver::scrollToTop(QQuickItem *item) const
{
    scroll(item, Scroll::ToTop);
}

void ScreenDriver::scrollToEnd(QQuickItem *item) const
{
    scroll(item, Scroll::ToEnd);
}

void ScreenDriver::scroll(QQuickItem *item, Scroll how) const
{
    settle();
    for (QQuickItem *page = item->parentItem(); page; page = page->parentItem()) {
        if (!page->inherits("QQuickFlickable"))
            continue;
        const auto *content = page->property("contentItem").value<QQuickItem *>();
        const QRectF area = item->mapRectToItem(content, item->boundingRect());
        const qreal top = page->property("contentY").toReal();
        if (how == Scroll::IntoView && area.top() >= top && area.bottom() <= top + page->height())
            continue;
        // Near the top of the page, as far as the page scrolls.
        const qreal bottom = std::max(page->property("contentHeight").toReal() - page->height(), 0.0);
        page->setProperty("contentY", how == Scroll::ToEnd ? bottom : std::clamp(area.top() - 16, 0.0, bottom));
        settle();
    }
}

bool ScreenDriver::click(QQuickItem *item) const
{
    if (!item || !isShown(item))
        return false;
    scrollIntoView(item);
    settle();
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

bool ScreenDriver::doubleClick(QQuickItem *item, const std::function<bool()> &untilSecondTap) const
{
    if (!item || !isShown(item))
        return false;
    scrollIntoView(item);
    settle();
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(&m_window, Qt::LeftButton, Qt::NoModifier, centre);
    const int firstTap = QTest::lastMouseTimestamp - QTest::mouseDoubleClickInterval;
    if (untilSecondTap && !QTest::qWaitFor(untilSecondTap, 5000))
        return false;
    // QTest moves its clock past the double-tap interval after every release; the second tap
    // goes back to just after the first.
    constexpr int betweenTaps = 150;
    QTest::lastMouseTimestamp = firstTap + betweenTaps - 1;
    QTest::mouseClick(&m_window, Qt::LeftButton, Qt::NoModifier, centre, 1);
    return true;
}

bool ScreenDriver::clickLink(QQuickItem *text, const QString &target) const
{
    if (!text || !isShown(text))
        return false;
    scrollIntoView(text);
    settle();
    // Text answers which link lies under a point of its own; a few pixels apart finds every word.
    constexpr qreal step = 3;
    for (qreal y = 1; y < text->height(); y += step) {
        for (qreal x = 1; x < text->width(); x += step) {
            QString link;
            QMetaObject::invokeMethod(text, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x), Q_ARG(qreal, y));
            if (link == target) {
                QTest::mouseClick(&m_window, Qt::LeftButton, Qt::NoModifier, text->mapToScene(QPointF(x, y)).toPoint());
                return true;
            }
        }
    }
    return false;
}

void ScreenDriver::focus(QQuickItem *item) const
{
    item->forceActiveFocus(Qt::MouseFocusReason);
}

void ScreenDriver::typeText(const QString &text) const
{
    for (char32_t codePoint : text.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        QTest::sendKeyEvent(QTest::Click, &m_window, keyFor(codePoint), character, Qt::NoModifier);
    }
}

void ScreenDriver::pressBackspace(int times) const
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(&m_window, Qt::Key_Backspace);
}

bool ScreenDriver::clearTextIn(QQuickItem *item) const
{
    QQuickItem *input = textInputIn(item);
    if (!input)
        return false;
    focus(input);
    const int length = int(input->property("text").toString().size());
    input->setProperty("cursorPosition", length);
    pressBackspace(length);
    return true;
}

QImage ScreenDriver::grab() const
{
    return m_window.grabWindow();
}

} // namespace ekyc
