#pragma once

#include <QObject>

namespace ekyc {

// Whether the app is in the foreground. Screens that hold a camera release it while the app is
// inactive and reopen it on return.
class ApplicationState : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    virtual bool isActive() const = 0;

Q_SIGNALS:
    void activeChanged(bool active);
};

// Follows QGuiApplication::applicationStateChanged. Camera permission would be asked here too once
// Qt offers QPermission (6.5); until then a refused camera fails its initialisation.
class QtApplicationState final : public ApplicationState {
    Q_OBJECT

public:
    explicit QtApplicationState(QObject *parent = nullptr);
    bool isActive() const override { return m_active; }

private:
    bool m_active = true;
};

} // namespace ekyc
