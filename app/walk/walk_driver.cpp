#include "walk/walk_driver.h"

#include "driver/accessibility_audit.h"
#include "driver/readability_audit.h"
#include "driver/screen_names.h"
#include "shell/ekyc_module.h"

#include <QDeadlineTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextStream>
#include <QTimer>

namespace ekyc {

using namespace std::chrono_literals;
namespace Names = ScreenNames;

QTextStream &walkLog()
{
    static QTextStream stream(stderr);
    return stream;
}

void Pause::await_suspend(std::coroutine_handle<> walk) const
{
    QTimer::singleShot(delay, [walk] { walk.resume(); });
}

QString nameOf(std::optional<Screen::Id> screen)
{
    return screen ? Screen::name(*screen) : QStringLiteral("no screen");
}

WalkDriver::WalkDriver(QQuickWindow &window, EKycModule &module, QDir outputDirectory, ShowFootage showFootage)
    : m_module(module), m_driver(window), m_out(std::move(outputDirectory)), m_showFootage(std::move(showFootage))
{
}

bool WalkDriver::makeOutputFolder()
{
    return m_out.mkpath(QStringLiteral(".")) || fail(QStringLiteral("cannot create ") + m_out.path());
}

bool WalkDriver::showFootage(int entry, const QString &name)
{
    const QString problem = m_showFootage(entry, name);
    return problem.isEmpty() || fail(problem);
}

QCoro::Task<bool> WalkDriver::pickOnSearchPage(const QString &box, const QString &filter, int row, bool picture)
{
    const QString form = m_module.navigator().currentScreen();
    if (!tap(onShownScreen(box)))
        co_return false;
    const bool opened = co_await waitUntil([&] { return shownScreen() == Screen::Id::EKycSearchableList; });
    if (!opened)
        co_return fail(QStringLiteral("%1 opened no search page").arg(box));
    if (!filter.isEmpty() && !typeInto(onShownScreen(Names::SearchableList::search), filter))
        co_return false;
    const QString entry = onShownScreen(Names::SearchableList::entry(row));
    const bool listed = co_await waitUntil([&] { return m_driver.find(entry) != nullptr; });
    if (!listed)
        co_return fail(QStringLiteral("the search page of %1 lists no entry %2").arg(box).arg(row));
    if (picture && !saveScreen(Screen::name(Screen::Id::EKycSearchableList)))
        co_return false;
    if (!tap(entry))
        co_return false;
    const bool back = co_await waitUntil([&] { return m_module.navigator().currentScreen() == form; });
    co_return back || fail(QStringLiteral("the search page of %1 did not return to %2").arg(box, form));
}

bool WalkDriver::pickDropDown(const QString &path, int row)
{
    if (!tap(Names::in(path, Names::Kit::dropDownBox)))
        return false;
    m_driver.settle();
    // The open list lives in the window's overlay, outside every screen.
    return tap(Names::Kit::dropDownEntry(row));
}

QCoro::Task<bool> WalkDriver::waitUntil(std::function<bool()> condition)
{
    const QDeadlineTimer deadline(std::chrono::minutes(2));
    while (!condition()) {
        if (deadline.hasExpired())
            co_return false;
        co_await Pause{20ms};
    }
    m_driver.settle();
    co_return true;
}

std::optional<Screen::Id> WalkDriver::shownScreen() const
{
    return Screen::fromName(m_module.navigator().currentScreen());
}

bool WalkDriver::fail(const QString &why)
{
    if (m_failure.isEmpty())
        m_failure = why;
    walkLog() << "headless walk: " << why << Qt::endl;
    return false;
}

bool WalkDriver::saveScreen(const QString &name)
{
    if (!savePicture(name))
        return false;
    if (m_onScreenPictured)
        m_onScreenPictured(name);
    return true;
}

bool WalkDriver::savePicture(const QString &name)
{
    m_driver.settle();
    const QString path = m_out.filePath(name + QStringLiteral(".png"));
    if (!m_driver.grab().save(path))
        return fail(QStringLiteral("cannot write ") + path);
    walkLog() << "headless walk: saved " << path << Qt::endl;
    const QStringList cut = ReadabilityAudit::cutTexts(m_driver.window().contentItem());
    if (!cut.isEmpty())
        return fail(QStringLiteral("on %1 a customer cannot read whole: %2").arg(name, cut.join(QStringLiteral("; "))));
    const QStringList unnamed = AccessibilityAudit::unnamedControls(m_driver.window().contentItem());
    if (!unnamed.isEmpty())
        return fail(QStringLiteral("on %1 a screen reader finds controls without a name or role: %2")
                        .arg(name, unnamed.join(QStringLiteral("; "))));
    return true;
}

namespace {

// The page that scrolls the shown screen: the largest flickable inside it that covers at least half
// of it (not a box that scrolls inside the page); null when the screen has none.
QQuickItem *pageOf(QQuickItem *screen)
{
    QQuickItem *page = nullptr;
    QList<QQuickItem *> pending{screen};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeLast();
        if (item != screen && item->inherits("QQuickFlickable") && item->isVisible() &&
            item->height() * 2 >= screen->height() && (!page || item->height() > page->height()))
            page = item;
        pending.append(item->childItems());
    }
    return page;
}

} // namespace

QQuickItem *WalkDriver::shownPage() const
{
    QQuickItem *screen = m_driver.find(m_module.navigator().currentScreen());
    return screen ? pageOf(screen) : nullptr;
}

bool WalkDriver::saveScreenAndItsEnd(const QString &name)
{
    if (!saveScreen(name))
        return false;
    QQuickItem *page = shownPage();
    if (!page)
        return true;
    const qreal end = page->property("contentHeight").toReal() - page->height();
    const qreal stood = page->property("contentY").toReal();
    if (end <= 1 || stood >= end)
        return true;
    page->setProperty("contentY", end);
    const bool saved = savePicture(name + QStringLiteral("-end"));
    page->setProperty("contentY", stood);
    m_driver.settle();
    return saved;
}

bool WalkDriver::startPictureAt(const QString &path)
{
    QQuickItem *start = item(path);
    if (!start)
        return false;
    m_driver.scrollToTop(start);
    const QStringList cut = ReadabilityAudit::cutByTheTopOf(shownPage());
    return cut.isEmpty() ||
           fail(
               QStringLiteral("from %1 the picture starts halfway down: %2").arg(path, cut.join(QStringLiteral("; "))));
}

QString WalkDriver::onShownScreen(const QString &part) const
{
    return Names::in(m_module.navigator().currentScreen(), part);
}

QQuickItem *WalkDriver::item(const QString &path)
{
    QQuickItem *found = m_driver.find(path);
    if (!found)
        fail(QStringLiteral("on %1: %2").arg(m_module.navigator().currentScreen(), m_driver.explainMissing(path)));
    return found;
}

bool WalkDriver::tap(const QString &path)
{
    QQuickItem *target = item(path);
    if (!target)
        return false;
    return m_driver.click(target) ||
           fail(QStringLiteral("%1 is not shown on %2").arg(path, m_module.navigator().currentScreen()));
}

bool WalkDriver::typeInto(const QString &path, const QString &text)
{
    QQuickItem *input = ScreenDriver::textInputIn(item(path));
    if (!input)
        return m_failure.isEmpty() ? fail(path + QStringLiteral(" holds no text field")) : false;
    m_driver.scrollIntoView(input);
    m_driver.focus(input);
    m_driver.typeText(text);
    return true;
}

bool WalkDriver::clear(const QString &path)
{
    QQuickItem *field = item(path);
    return field && (m_driver.clearTextIn(field) || fail(path + QStringLiteral(" holds no text field")));
}

bool WalkDriver::tapBlankArea()
{
    // The bottom of a phone-sized screen is empty on every form of the flow.
    QQuickWindow &window = m_driver.window();
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(12, window.height() - 12));
    return true;
}

} // namespace ekyc
