#pragma once

#include "ekyc/application_state.h"

namespace ekyc {

// Follows QGuiApplication::applicationStateChanged.
class QtApplicationState final : public ApplicationState {
    Q_OBJECT

public:
    explicit QtApplicationState(QObject *parent = nullptr);
    bool isActive() const override { return m_active; }

private:
    bool m_active = true;
};

} // namespace ekyc
