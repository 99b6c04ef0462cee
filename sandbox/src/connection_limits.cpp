#include "connection_limits.h"

namespace sandbox {

std::optional<ConnectionLimits::Slot> ConnectionLimits::admit(const std::string &address)
{
    std::lock_guard lock(m_mutex);
    int &open = m_open[address];
    if (open >= m_perAddress) {
        if (open == 0) {
            m_open.erase(address);
        }
        return std::nullopt;
    }
    ++open;
    return std::make_optional<Slot>(*this, address);
}

void ConnectionLimits::release(const std::string &address)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_open.find(address);
    if (found != m_open.end() && --found->second == 0) {
        m_open.erase(found);
    }
}

} // namespace sandbox
