#pragma once

// The flags of the sandbox's command-line tools: "--name value" pairs and --help. Any mistake on the
// command line (a flag without its value, an unknown flag, a bad number) prints the usage on
// standard error and exits with 2 before anything starts, so that a mistyped command never serves
// or loads with defaults the operator did not ask for.
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>

namespace sandbox {

class CommandLine {
public:
    CommandLine(int argc, char **argv, std::string tool, std::string usage)
        : m_argc(argc), m_argv(argv), m_tool(std::move(tool)), m_usage(std::move(usage))
    {
    }

    // Moves to the next flag; false after the last. --help or -h prints the usage and exits with 0,
    // --version the project's version.
    bool next()
    {
        if (++m_index >= m_argc) {
            return false;
        }
        m_flag = m_argv[m_index];
        if (m_flag == "--help" || m_flag == "-h") {
            std::cout << m_usage;
            std::exit(0);
        }
        if (m_flag == "--version") {
            std::cout << m_tool << ' ' << EKYC_VERSION << '\n';
            std::exit(0);
        }
        if (!m_flag.starts_with("--")) {
            fail("unexpected argument " + m_flag);
        }
        return true;
    }

    bool is(const char *flag) const { return m_flag == flag; }
    const std::string &flag() const { return m_flag; }

    // The current flag's value. No value follows at the end of the line, nor when the next
    // argument is a flag itself: taking "--files" as the database's name would hide the mistake.
    std::string value()
    {
        if (m_index + 1 >= m_argc || std::string(m_argv[m_index + 1]).starts_with("--")) {
            fail("missing value for " + m_flag);
        }
        return m_argv[++m_index];
    }

    // The current flag's value as a whole number, at least lowest.
    int number(int lowest)
    {
        const std::string text = value();
        try {
            std::size_t used = 0;
            const int parsed = std::stoi(text, &used);
            if (used == text.size() && parsed >= lowest) {
                return parsed;
            }
        } catch (const std::exception &) {
        }
        fail("bad value for " + m_flag + ": " + text);
    }

    [[noreturn]] void fail(const std::string &message) const
    {
        std::cerr << m_tool << ": " << message << "\n" << m_usage;
        std::exit(2);
    }

private:
    int m_argc;
    char **m_argv;
    std::string m_tool;
    std::string m_usage;
    int m_index = 0;
    std::string m_flag;
};

} // namespace sandbox
