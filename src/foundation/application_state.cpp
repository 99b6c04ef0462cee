#include "foundation/application_state.h"

#include <QGuiApplication>

namespace ekyc {

QtApplicationState::QtApplicationState(QObject *parent) : ApplicationState(parent)
{
    // A program without a GUI application (a test of the flow's requests) has no foreground to
    // follow: it stays active.
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!application)
        return;
    m_active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        const bool active = state == Qt::ApplicationActive;
        if (active == m_active)
            return;
        m_active = active;
        Q_EMIT activeChanged(active);
    });
}

} // namespace ekyc
