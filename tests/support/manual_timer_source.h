#pragma once

#include "foundation/timer_source.h"

#include <chrono>
#include <vector>

namespace ekyc {

// Time that moves only when a test says so. Timers fire in order of their due time, and a
// timer started by a firing timer can still fire within the same advance().
class ManualTimerSource final : public TimerSource {
public:
    std::unique_ptr<Timer> createTimer(Kind kind) override;

    void advance(std::chrono::milliseconds by);
    std::chrono::milliseconds now() const { return m_now; }
    int activeTimers() const;

private:
    class ManualTimer;
    friend class ManualTimer;
    std::chrono::milliseconds m_now{0};
    std::vector<ManualTimer *> m_timers;
    unsigned long long m_sequence = 0;
};

} // namespace ekyc
