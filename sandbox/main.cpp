// ekyc-sandbox: the local onboarding service.
#include "sandbox.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>

namespace {

constexpr const char *usage =
    "usage: ekyc-sandbox [--port N] [--db FILE] [--fixed-otp DIGITS] [options]\n"
    "  --port N            port to listen on; 0 picks a free one (default 0)\n"
    "  --host ADDRESS      address to listen on (default 127.0.0.1)\n"
    "  --db FILE           database file (default $XDG_DATA_HOME/ekyc-sandbox/sandbox.db)\n"
    "  --files DIR         folder for uploaded pictures and videos (default FILE.files)\n"
    "  --fixed-otp DIGITS  send these six digits as every OTP instead of random ones\n"
    "  --secret-file FILE  token signing secret; EKYC_SANDBOX_SECRET also works (default: random per run)\n"
    "  --token-ttl SECONDS token lifetime (default 1800)\n"
    "  --partner-key KEY   accept only this partner key (default: any well-formed key)\n"
    "  --test-data FILE    JSON with the trusted, holdsDigitalAccount and refused cases\n"
    "  --threads N         worker threads (default 256)\n";

[[noreturn]] void die(const std::string &message)
{
    std::cerr << "ekyc-sandbox: " << message << "\n" << usage;
    std::exit(2);
}

std::string defaultDatabase()
{
    const char *dataHome = std::getenv("XDG_DATA_HOME");
    const char *home = std::getenv("HOME");
    std::filesystem::path base = dataHome && *dataHome ? std::filesystem::path(dataHome)
                                 : home && *home       ? std::filesystem::path(home) / ".local" / "share"
                                                       : std::filesystem::current_path();
    base /= "ekyc-sandbox";
    std::filesystem::create_directories(base);
    return (base / "sandbox.db").string();
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        die("cannot read " + path);
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int number(const std::string &text, const char *flag)
{
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used == text.size() && value >= 0) {
            return value;
        }
    } catch (const std::exception &) {
    }
    die(std::string("bad value for ") + flag);
}

sandbox::SandboxConfig parse(int argc, char **argv)
{
    sandbox::SandboxConfig config;
    if (const char *secret = std::getenv("EKYC_SANDBOX_SECRET")) {
        config.secret = secret;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            std::cout << usage;
            std::exit(0);
        }
        if (i + 1 >= argc) {
            die("missing value for " + flag);
        }
        const std::string value = argv[++i];
        if (flag == "--port") {
            config.port = number(value, "--port");
        } else if (flag == "--host") {
            config.host = value;
        } else if (flag == "--db") {
            config.databasePath = value;
        } else if (flag == "--files") {
            config.filesDirectory = value;
        } else if (flag == "--fixed-otp") {
            if (!std::regex_match(value, std::regex("^[0-9]{6}$"))) {
                die("--fixed-otp needs six digits");
            }
            config.fixedOtp = value;
        } else if (flag == "--secret-file") {
            config.secret = readFile(value);
            while (!config.secret.empty() && (config.secret.back() == '\n' || config.secret.back() == '\r')) {
                config.secret.pop_back();
            }
        } else if (flag == "--token-ttl") {
            config.tokenLifetimeSeconds = number(value, "--token-ttl");
        } else if (flag == "--partner-key") {
            config.partnerKey = value;
        } else if (flag == "--test-data") {
            config.testData = sandbox::TestData::fromJson(nlohmann::json::parse(readFile(value)));
        } else if (flag == "--threads") {
            config.threads = std::max(1, number(value, "--threads"));
        } else {
            die("unknown flag " + flag);
        }
    }
    if (config.databasePath.empty()) {
        config.databasePath = defaultDatabase();
    }
    return config;
}

} // namespace

int main(int argc, char **argv)
{
    // Block the stop signals before any thread starts, so that only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        sandbox::Sandbox server(parse(argc, argv));
        server.start();
        std::cout << "listening on " << server.baseUrl() << std::endl;
        int received = 0;
        sigwait(&stopSignals, &received);
        server.stop();
    } catch (const std::exception &error) {
        std::cerr << "ekyc-sandbox: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
