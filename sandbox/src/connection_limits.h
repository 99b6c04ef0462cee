#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace sandbox {

// Counts the open connections of each peer address against one cap.
class ConnectionLimits {
public:
    // One admitted connection; the address's count goes down again when it ends.
    class Slot {
    public:
        Slot(ConnectionLimits &limits, std::string address) : m_limits(&limits), m_address(std::move(address)) {}
        Slot(Slot &&other) noexcept
            : m_limits(std::exchange(other.m_limits, nullptr)), m_address(std::move(other.m_address))
        {
        }
        Slot(const Slot &) = delete;
        Slot &operator=(const Slot &) = delete;
        Slot &operator=(Slot &&) = delete;
        ~Slot()
        {
            if (m_limits) {
                m_limits->release(m_address);
            }
        }

    private:
        ConnectionLimits *m_limits;
        std::string m_address;
    };

    explicit ConnectionLimits(int perAddress) : m_perAddress(perAddress) {}

    // Empty when the address already holds its share.
    std::optional<Slot> admit(const std::string &address);

private:
    void release(const std::string &address);

    const int m_perAddress;
    std::mutex m_mutex;
    std::unordered_map<std::string, int> m_open;
};

} // namespace sandbox
