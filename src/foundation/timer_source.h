#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace ekyc {

// A cancellable timer. Screens and helpers take their timers from a TimerSource so that tests
// drive time by hand instead of sleeping.
class Timer {
public:
    virtual ~Timer() = default;
    // (Re)starts the timer; a running one is cancelled first. A repeating timer fires every
    // interval until cancelled, a one-shot timer once.
    virtual void start(std::chrono::milliseconds interval, std::function<void()> onTimeout) = 0;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

class TimerSource {
public:
    enum class Kind { OneShot, Repeating };
    virtual ~TimerSource() = default;
    virtual std::unique_ptr<Timer> createTimer(Kind kind) = 0;
};

// Timers of the Qt event loop of the calling thread.
class QtTimerSource final : public TimerSource {
public:
    std::unique_ptr<Timer> createTimer(Kind kind) override;
};

} // namespace ekyc
