#include "virtual_camera/outcome.h"

#include "ekyc/camera_types.h"

namespace ekyc {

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
    // A resumed waiter may end this outcome's owner, so nothing of this object is touched after the first resumes.
    const std::vector<Awaiter *> waiting = std::exchange(m_waiting, {});
    for (Awaiter *awaiter : waiting)
        awaiter->m_failure = m_failure;
    for (Awaiter *awaiter : waiting)
        awaiter->m_waiting.resume();
}

bool Outcome::Awaiter::await_ready()
{
    m_failure = m_outcome.m_failure;
    return m_outcome.m_settled;
}

void Outcome::Awaiter::await_suspend(std::coroutine_handle<> waiting)
{
    m_waiting = waiting;
    m_outcome.m_waiting.push_back(this);
}

void Outcome::Awaiter::await_resume() const
{
    if (m_failure)
        throw CameraError(m_failure->toStdString());
}

} // namespace ekyc
