#include "shell/fresh_screen_guard.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTouchEvent>

namespace ekyc {

namespace {

bool isPress(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::TouchBegin;
}

bool isRelease(QEvent::Type type)
{
    return type == QEvent::MouseButtonRelease || type == QEvent::TouchEnd || type == QEvent::TouchCancel;
}

bool isPressSequence(QEvent::Type type)
{
    return isPress(type) || isRelease(type) || type == QEvent::MouseMove || type == QEvent::TouchUpdate;
}

} // namespace

FreshScreenGuard::FreshScreenGuard(QObject *parent) : QObject(parent) {}

void FreshScreenGuard::setArea(QQuickItem *area)
{
    if (m_area == area)
        return;
    if (m_area)
        disconnect(m_area, &QQuickItem::windowChanged, this, &FreshScreenGuard::watch);
    m_area = area;
    if (m_area)
        connect(m_area, &QQuickItem::windowChanged, this, &FreshScreenGuard::watch);
    watch(m_area ? m_area->window() : nullptr);
    Q_EMIT areaChanged();
}

void FreshScreenGuard::watch(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    m_dropping = false;
    if (m_window)
        m_window->installEventFilter(this);
}

void FreshScreenGuard::screenShown()
{
    m_shownAfter = m_lastTap;
}

bool FreshScreenGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched != m_window || !isPressSequence(type))
        return false;
    auto &input = static_cast<QPointerEvent &>(*event);
    if (m_dropping) {
        if (isRelease(type))
            m_dropping = false;
        event->accept();
        return true;
    }
    if (type == QEvent::MouseMove || type == QEvent::TouchUpdate)
        return false;
    m_lastTap = input.timestamp();
    if (isPress(type) && tooSoon(input.timestamp()) && startsInArea(input)) {
        m_dropping = true;
        event->accept();
        return true;
    }
    return false;
}

bool FreshScreenGuard::tooSoon(quint64 timestamp) const
{
    if (!m_shownAfter || timestamp < *m_shownAfter)
        return false;
    return timestamp - *m_shownAfter < quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

bool FreshScreenGuard::startsInArea(QPointerEvent &press) const
{
    if (!m_area || press.pointCount() == 0)
        return false;
    const QPointF inArea = m_area->mapFromScene(press.point(0).scenePosition());
    return m_area->contains(inArea);
}

} // namespace ekyc
