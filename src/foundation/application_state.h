#pragma once

#include "ekyc/application_state.h"

namespace ekyc {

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
