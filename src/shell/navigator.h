#pragma once

#include "shell/screen.h"

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

namespace ekyc {

// The moves of the screen stack. State holders get one by injection, so the flow's forward and
// backward moves can be checked without any view.
class Navigator {
public:
    virtual ~Navigator() = default;
    virtual void open(const Route &route) = 0;    // on top; the current one shows again on close
    virtual void replace(const Route &route) = 0; // in place of the current one
    virtual void close() = 0;                     // back to the one below
    virtual void closeToFirst() = 0;              // back to the first screen
    virtual void closeModule() = 0;               // back to the host app
};

// The module's navigator: keeps the stack of routes and asks the view (the QML root) to
// follow each move. A screen whose view is not part of this build is not opened: the move is
// logged and the customer stays where they are.
class StackNavigator : public QObject, public Navigator {
    Q_OBJECT
    Q_PROPERTY(QString currentScreen READ currentScreen NOTIFY stackChanged)
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)

public:
    using ViewResolver = std::function<QUrl(Screen::Id)>; // empty URL: no view for this screen

    explicit StackNavigator(ViewResolver resolveView, QObject *parent = nullptr);

    // Puts the first screen on an empty stack.
    void start(const Route &first);

    Q_INVOKABLE void open(const Route &route) override;
    Q_INVOKABLE void replace(const Route &route) override;
    Q_INVOKABLE void close() override;
    Q_INVOKABLE void closeToFirst() override;
    Q_INVOKABLE void closeModule() override;
    // For the views: a screen without arguments, by its name ("EKycContract"), on top or in place
    // of the current one. A name that is no screen's is logged and opens nothing.
    Q_INVOKABLE void openScreen(const QString &name);
    Q_INVOKABLE void replaceScreen(const QString &name);

    const QList<Route> &stack() const { return m_stack; }
    QString currentScreen() const;
    int depth() const { return int(m_stack.size()); }

    // Views inside the module's own QML resources, by the screen's view path.
    static ViewResolver moduleResources(const QString &qrcRoot);

Q_SIGNALS:
    void pushRequested(const QUrl &view, const QVariantMap &properties);
    void replaceRequested(const QUrl &view, const QVariantMap &properties);
    void popRequested();
    void popToFirstRequested();
    void moduleCloseRequested();
    void stackChanged();
    // The flow asked for a screen whose view this build does not have.
    void viewMissing(const QString &screen);

private:
    QUrl viewFor(const Route &route);
    std::optional<Route> routeNamed(const QString &name) const;

    ViewResolver m_resolveView;
    QList<Route> m_stack;
};

} // namespace ekyc
