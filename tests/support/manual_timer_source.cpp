#include "support/manual_timer_source.h"

#include <algorithm>
#include <functional>

namespace ekyc {

class ManualTimerSource::ManualTimer final : public Timer {
public:
    ManualTimer(ManualTimerSource &source, bool repeating) : m_source(source), m_repeating(repeating)
    {
        m_source.m_timers.push_back(this);
    }
    ~ManualTimer() override { std::erase(m_source.m_timers, this); }

    void start(std::chrono::milliseconds interval, std::function<void()> onTimeout) override
    {
        m_interval = interval;
        m_due = m_source.m_now + interval;
        m_order = ++m_source.m_sequence;
        m_onTimeout = std::move(onTimeout);
        m_active = true;
    }
    void cancel() override { m_active = false; }
    bool isActive() const override { return m_active; }

    ManualTimerSource &m_source;
    bool m_repeating;
    bool m_active = false;
    std::chrono::milliseconds m_interval{0};
    std::chrono::milliseconds m_due{0};
    unsigned long long m_order = 0;
    std::function<void()> m_onTimeout;
};

std::unique_ptr<Timer> ManualTimerSource::createTimer(Kind kind)
{
    return std::make_unique<ManualTimer>(*this, kind == Kind::Repeating);
}

void ManualTimerSource::advance(std::chrono::milliseconds by)
{
    const auto target = m_now + by;
    for (;;) {
        ManualTimer *next = nullptr;
        for (ManualTimer *timer : m_timers) {
            if (!timer->m_active || timer->m_due > target)
                continue;
            if (!next || timer->m_due < next->m_due || (timer->m_due == next->m_due && timer->m_order < next->m_order))
                next = timer;
        }
        if (!next)
            break;
        m_now = next->m_due;
        if (next->m_repeating && next->m_interval.count() > 0) {
            next->m_due += next->m_interval;
        } else {
            next->m_active = false;
        }
        // Copy: the callback may restart or destroy the timer.
        const auto callback = next->m_onTimeout;
        if (callback)
            callback();
    }
    m_now = target;
}

int ManualTimerSource::activeTimers() const
{
    return int(std::count_if(m_timers.begin(), m_timers.end(), [](const ManualTimer *t) { return t->m_active; }));
}

} // namespace ekyc
