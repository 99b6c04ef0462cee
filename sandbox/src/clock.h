#pragma once

#include <chrono>
#include <cstdint>

namespace sandbox {

// Every expiry (OTP, token, lock-out) reads time through this, so tests can move it at will.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowSeconds() const = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t nowSeconds() const override
    {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};

} // namespace sandbox
