#pragma once

#include <atomic>

namespace sandbox {

// The face check of the sandbox accepts every valid video unless told to refuse the next few.
class LivenessGate {
public:
    void refuseNext(int count) { m_refusals = count; }
    // True when this video is to be refused; uses up one refusal.
    bool takeRefusal()
    {
        int left = m_refusals.load();
        while (left > 0 && !m_refusals.compare_exchange_weak(left, left - 1)) {
        }
        return left > 0;
    }

private:
    std::atomic<int> m_refusals{0};
};

} // namespace sandbox
