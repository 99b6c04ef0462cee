#pragma once

#include <iostream>
#include <mutex>
#include <string>

namespace sandbox {

// The sandbox's own log. Lines never carry tokens or request bodies.
class Log {
public:
    explicit Log(std::ostream &out = std::cerr) : m_out(out) {}
    void line(const std::string &text)
    {
        std::lock_guard lock(m_mutex);
        m_out << text << '\n' << std::flush;
    }

private:
    std::mutex m_mutex;
    std::ostream &m_out;
};

} // namespace sandbox
