#pragma once

#include <functional>
#include <iostream>
#include <mutex>
#include <string>

namespace sandbox {

// The sandbox's own log. Lines never carry tokens or request bodies. One line at a time reaches the
// sink, so a sink needs no lock of its own.
class Log {
public:
    using Sink = std::function<void(const std::string &)>;

    explicit Log(Sink sink) : m_sink(sink ? std::move(sink) : standardError()) {}

    void line(const std::string &text)
    {
        std::lock_guard lock(m_mutex);
        m_sink(text);
    }

    static Sink standardError()
    {
        return [](const std::string &text) { std::cerr << text << '\n' << std::flush; };
    }

private:
    std::mutex m_mutex;
    Sink m_sink;
};

} // namespace sandbox
