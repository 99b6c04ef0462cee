// ekyc-sandbox: the local onboarding service.
#include "sandbox.h"
#include "tools/command_line.h"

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
    "  --threads N         worker threads (default 256)\n"
    "  --connections-per-address N\n"
    "                      open connections one client address may hold (default 16)\n"
    "  --cards OFFER       cards on offer: none, one or several (default several)\n"
    "  --sms-per-address N codes texted to one client address per hour (default 30)\n"
    "  --tls               serve HTTPS with a certificate kept beside the database; prints its pin\n";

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

std::string readFile(const sandbox::CommandLine &commandLine, const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        commandLine.fail("cannot read " + path);
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

sandbox::SandboxConfig parse(int argc, char **argv)
{
    sandbox::SandboxConfig config;
    if (const char *secret = std::getenv("EKYC_SANDBOX_SECRET")) {
        config.secret = secret;
    }
    sandbox::CommandLine flags(argc, argv, "ekyc-sandbox", usage);
    while (flags.next()) {
        if (flags.is("--port")) {
            config.port = flags.number(0);
        } else if (flags.is("--host")) {
            config.host = flags.value();
        } else if (flags.is("--db")) {
            config.databasePath = flags.value();
        } else if (flags.is("--files")) {
            config.filesDirectory = flags.value();
        } else if (flags.is("--fixed-otp")) {
            config.fixedOtp = flags.value();
            if (!std::regex_match(*config.fixedOtp, std::regex("^[0-9]{6}$"))) {
                flags.fail("--fixed-otp needs six digits");
            }
        } else if (flags.is("--secret-file")) {
            config.secret = readFile(flags, flags.value());
            while (!config.secret.empty() && (config.secret.back() == '\n' || config.secret.back() == '\r')) {
                config.secret.pop_back();
            }
        } else if (flags.is("--token-ttl")) {
            config.tokenLifetimeSeconds = flags.number(0);
        } else if (flags.is("--partner-key")) {
            config.partnerKey = flags.value();
        } else if (flags.is("--test-data")) {
            config.testData = sandbox::TestData::fromJson(nlohmann::json::parse(readFile(flags, flags.value())));
        } else if (flags.is("--cards")) {
            const auto offer = sandbox::cardOfferNamed(flags.value());
            if (!offer) {
                flags.fail("--cards needs none, one or several");
            }
            config.cardOffer = *offer;
        } else if (flags.is("--threads")) {
            config.threads = flags.number(1);
        } else if (flags.is("--connections-per-address")) {
            config.limits.connectionsPerAddress = flags.number(1);
        } else if (flags.is("--sms-per-address")) {
            config.otp.smsPerAddress = flags.number(1);
        } else if (flags.is("--tls")) {
            config.tls = true;
        } else {
            flags.fail("unknown flag " + flags.flag());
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
        // The pin first: a script that waits for the listening line has read it by then.
        if (const auto pin = server.tlsPin(); !pin.empty()) {
            std::cout << "tls pin " << pin << "\n";
        }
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
