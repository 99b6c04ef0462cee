#include "shell/navigator.h"

#include "foundation/logging.h"

#include <QFileInfo>

namespace ekyc {

StackNavigator::StackNavigator(ViewResolver resolveView, QObject *parent)
    : QObject(parent), m_resolveView(std::move(resolveView))
{
}

QUrl StackNavigator::viewFor(const Route &route)
{
    const QUrl view = m_resolveView(route.screen);
    if (view.isEmpty()) {
        qCCritical(lcShell) << "screen" << Screen::name(route.screen) << "is not part of this build; staying on"
                            << currentScreen();
        Q_EMIT viewMissing(Screen::name(route.screen));
    }
    return view;
}

void StackNavigator::start(const Route &first)
{
    Q_ASSERT(m_stack.isEmpty());
    const QUrl view = viewFor(first);
    if (view.isEmpty())
        return;
    m_stack.append(first);
    Q_EMIT pushRequested(view, first.arguments);
    Q_EMIT stackChanged();
}

void StackNavigator::open(const Route &route)
{
    const QUrl view = viewFor(route);
    if (view.isEmpty())
        return;
    m_stack.append(route);
    Q_EMIT pushRequested(view, route.arguments);
    Q_EMIT stackChanged();
}

std::optional<Route> StackNavigator::routeNamed(const QString &name) const
{
    const std::optional<Screen::Id> id = Screen::fromName(name);
    if (!id) {
        qCCritical(lcShell) << "no screen is called" << name;
        return std::nullopt;
    }
    return Route{*id, {}};
}

void StackNavigator::openScreen(const QString &name)
{
    if (const std::optional<Route> route = routeNamed(name))
        open(*route);
}

void StackNavigator::replaceScreen(const QString &name)
{
    if (const std::optional<Route> route = routeNamed(name))
        replace(*route);
}

void StackNavigator::replace(const Route &route)
{
    const QUrl view = viewFor(route);
    if (view.isEmpty())
        return;
    if (m_stack.isEmpty()) {
        m_stack.append(route);
        Q_EMIT pushRequested(view, route.arguments);
    } else {
        m_stack.last() = route;
        Q_EMIT replaceRequested(view, route.arguments);
    }
    Q_EMIT stackChanged();
}

void StackNavigator::close()
{
    // The first screen is left only by closing the whole module.
    if (m_stack.size() <= 1) {
        closeModule();
        return;
    }
    m_stack.removeLast();
    Q_EMIT popRequested();
    Q_EMIT stackChanged();
}

void StackNavigator::closeToFirst()
{
    if (m_stack.size() <= 1)
        return;
    m_stack.resize(1);
    Q_EMIT popToFirstRequested();
    Q_EMIT stackChanged();
}

void StackNavigator::closeModule()
{
    Q_EMIT moduleCloseRequested();
}

QString StackNavigator::currentScreen() const
{
    return m_stack.isEmpty() ? QString() : Screen::name(m_stack.last().screen);
}

StackNavigator::ViewResolver StackNavigator::moduleResources(const QString &qrcRoot)
{
    return [qrcRoot](Screen::Id id) {
        const QString path = qrcRoot + u'/' + Screen::viewPath(id);
        return QFileInfo::exists(u':' + path) ? QUrl(QStringLiteral("qrc:") + path) : QUrl();
    };
}

} // namespace ekyc
