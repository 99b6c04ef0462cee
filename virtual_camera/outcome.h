#pragma once

#include <QString>

#include <coroutine>
#include <optional>
#include <vector>

namespace ekyc {

// The one result coroutines wait for, such as a camera's first frame or the end of a recording: it settles once,
// as a success or as a failure with its reason, and `co_await outcome` then completes, or throws CameraError with
// the reason. Waiters resume inside succeed() or fail(), before it returns: an owner that fails its outcomes as it
// goes (a camera being disposed) has them all finished, not left waiting on an object about to go.
class Outcome {
public:
    Outcome() = default;
    Outcome(const Outcome &) = delete;
    Outcome &operator=(const Outcome &) = delete;

    bool isSettled() const { return m_settled; }
    // The first call settles it; later ones change nothing.
    void succeed();
    void fail(const QString &reason);

    class Awaiter {
    public:
        explicit Awaiter(Outcome &outcome) : m_outcome(outcome) {}
        bool await_ready();
        void await_suspend(std::coroutine_handle<> waiting);
        void await_resume() const;

    private:
        friend class Outcome;
        Outcome &m_outcome;
        std::coroutine_handle<> m_waiting;
        std::optional<QString> m_failure; // copied in, as the outcome may be gone by the time it is read
    };
    Awaiter operator co_await() { return Awaiter(*this); }

private:
    void settle(std::optional<QString> failure);

    bool m_settled = false;
    std::optional<QString> m_failure;
    std::vector<Awaiter *> m_waiting; // each lives in its suspended coroutine's frame
};

} // namespace ekyc
