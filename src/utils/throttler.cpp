#include "utils/throttler.h"

namespace ekyc {

Throttler::Throttler(std::chrono::milliseconds interval, TimerSource &timers)
    : m_interval(interval), m_timer(timers.createTimer(TimerSource::Kind::OneShot))
{
}

void Throttler::run(const std::function<void()> &action)
{
    if (m_timer->isActive())
        return;
    action();
    m_timer->start(m_interval, {});
}

void Throttler::dispose()
{
    m_timer->cancel();
}

Debouncer::Debouncer(std::chrono::milliseconds interval, TimerSource &timers)
    : m_interval(interval), m_timer(timers.createTimer(TimerSource::Kind::OneShot))
{
}

void Debouncer::run(std::function<void()> action)
{
    m_timer->start(m_interval, std::move(action));
}

void Debouncer::dispose()
{
    m_timer->cancel();
}

} // namespace ekyc
