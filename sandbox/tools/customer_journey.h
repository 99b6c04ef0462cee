#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sandbox {

// What a run of customers' journeys saw: every request's latency, the failures and the journeys done.
struct Tally {
    std::mutex mutex;
    std::vector<double> latenciesMs;
    std::atomic<long> requests{0};
    std::atomic<long> failures{0};
    std::atomic<long> journeys{0};
    std::atomic<long> specialNumbers{0};
    std::string firstFailure;

    void fail(const std::string &what);
};

// One customer through the whole onboarding on one kept-alive connection from 127.0.0.1:
// register, OTP, search and reservation of a special number, three uploads, both leads, lists,
// both forms and the final OTP (17 requests).
class Customer {
public:
    // timeout bounds each request's connect, send and answer.
    Customer(int port, Tally &tally, std::chrono::seconds timeout = std::chrono::seconds(60));

    // customerNumber makes the phone, ID number and chosen number of this journey its own.
    bool journey(int customerNumber);

private:
    using Clock = std::chrono::steady_clock;
    using json = nlohmann::json;

    httplib::Headers headers() const;
    bool failWith(const std::string &what);
    std::optional<json> judge(const char *path, const httplib::Result &result, Clock::time_point started,
                              const std::string &code);
    std::optional<json> post(const char *path, const json &body, const std::string &code);
    std::optional<json> get(const std::string &path);
    bool upload(const char *path, const std::string &bytes, const char *name, const char *type);

    httplib::Client m_client;
    Tally &m_tally;
    std::string m_token;
};

// The share-th smallest value (0.99: the p99); reorders values.
double percentile(std::vector<double> &values, double share);

} // namespace sandbox
