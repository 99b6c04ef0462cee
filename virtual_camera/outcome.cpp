#include "virtual_camera/outcome.h"

#include "camera/camera_types.h"

#include <QCoroSignal>

void Outcome::succeed()
{
    settle(std::nullopt);
}

void Outcome::fail(const QString &reason)
{
    settle(reason);
}

void Outcome::settle(std::optional<QString> failure)
{
    if (m_settled)
        return;
    m_settled = true;
    m_failure = std::move(failure);
    Q_EMIT settled();
}

QCoro::Task<> Outcome::wait()
{
    if (!m_settled)
        co_await qCoro(this, &Outcome::settled);
    if (m_failure)
        throw CameraError(m_failure->toStdString());
}
