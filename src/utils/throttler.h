#pragma once

#include "foundation/timer_source.h"

#include <chrono>
#include <functional>
#include <memory>

namespace ekyc {

// Lets an action run at most once per interval: a call while the interval of the last accepted
// call is still running is dropped, not postponed.
class Throttler {
public:
    Throttler(std::chrono::milliseconds interval, TimerSource &timers);

    void run(const std::function<void()> &action);
    void dispose();

private:
    std::chrono::milliseconds m_interval;
    std::unique_ptr<Timer> m_timer;
};

// Runs only the last action of a burst of calls, once the calls have stopped for the interval.
class Debouncer {
public:
    Debouncer(std::chrono::milliseconds interval, TimerSource &timers);

    void run(std::function<void()> action);
    void dispose();

private:
    std::chrono::milliseconds m_interval;
    std::unique_ptr<Timer> m_timer;
};

} // namespace ekyc
