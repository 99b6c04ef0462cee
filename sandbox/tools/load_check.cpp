// ekyc-sandbox-load: many customers at once through the whole onboarding, against an in-process
// sandbox on loopback. Each client keeps one connection open and runs complete journeys until its
// count or the time bound is reached; afterwards every journey must be found complete in the
// database. Exits non-zero on any failed request or missing record.
#include "command_line.h"
#include "customer_journey.h"
#include "sandbox.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using sandbox::Customer;
using sandbox::percentile;
using sandbox::Tally;

struct Options {
    int clients = 200;
    int journeys = 3;
    int seconds = 60;
};

constexpr const char *usage = "usage: ekyc-sandbox-load [--clients N] [--journeys N] [--seconds N]\n"
                              "  --clients N   customers at once, each on its own connection (default 200)\n"
                              "  --journeys N  complete journeys per customer (default 3)\n"
                              "  --seconds N   time bound of the run (default 60)\n";

Options parse(int argc, char **argv)
{
    Options options;
    sandbox::CommandLine flags(argc, argv, "ekyc-sandbox-load", usage);
    while (flags.next()) {
        if (flags.is("--clients")) {
            options.clients = flags.number(1);
        } else if (flags.is("--journeys")) {
            options.journeys = flags.number(1);
        } else if (flags.is("--seconds")) {
            options.seconds = flags.number(1);
        } else {
            flags.fail("unknown flag " + flags.flag());
        }
    }
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    const Options options = parse(argc, argv);
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("ekyc-sandbox-load-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(folder);
    sandbox::SandboxConfig config;
    config.databasePath = (folder / "load.db").string();
    config.logSink = [](const std::string &) {};
    // Every client holds a connection, and a kept-alive connection holds a worker.
    config.threads = options.clients + 16;
    config.limits.connectionsPerAddress = config.threads;
    config.otp.maxSends = 1000;
    // All of its customers are 127.0.0.1.
    config.otp.smsPerAddress = 1 << 30;
    auto server = std::make_unique<sandbox::Sandbox>(config);
    const int port = server->start();

    Tally tally;
    const auto deadline = Clock::now() + std::chrono::seconds(options.seconds);
    const auto started = Clock::now();
    std::latch ready(options.clients);
    std::vector<std::thread> threads;
    for (int c = 0; c < options.clients; ++c) {
        threads.emplace_back([&, c] {
            Customer customer(port, tally);
            ready.arrive_and_wait();
            for (int j = 0; j < options.journeys && Clock::now() < deadline; ++j) {
                if (!customer.journey(c * 1000 + j + 1)) {
                    return;
                }
            }
        });
    }
    for (auto &thread : threads) {
        thread.join();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();

    const auto [leads, completed, reservations] =
        server->repository().inTransaction([](sandbox::Repository &repo) { return repo.loadFigures(); });
    server.reset();
    std::filesystem::remove_all(folder);

    std::vector<double> latencies = tally.latenciesMs;
    const long lost =
        tally.journeys.load() - completed + (tally.specialNumbers.load() - reservations) + (leads - completed);
    std::printf("clients %d, journeys %ld, requests %ld in %.1f s (%.0f requests/s)\n", options.clients,
                tally.journeys.load(), tally.requests.load(), seconds, static_cast<double>(tally.requests) / seconds);
    std::printf("latency ms: p50 %.1f, p95 %.1f, p99 %.1f, max %.1f\n", percentile(latencies, 0.50),
                percentile(latencies, 0.95), percentile(latencies, 0.99), percentile(latencies, 1.0));
    std::printf("failed requests %ld, applications %lld, completed %lld, reservations %lld, lost records %ld\n",
                tally.failures.load(), static_cast<long long>(leads), static_cast<long long>(completed),
                static_cast<long long>(reservations), lost);
    if (!tally.firstFailure.empty()) {
        std::printf("first failure: %s\n", tally.firstFailure.c_str());
    }
    return tally.failures == 0 && lost == 0 && tally.journeys > 0 ? 0 : 1;
}
