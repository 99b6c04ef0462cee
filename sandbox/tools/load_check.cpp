// ekyc-sandbox-load: many customers at once through the whole onboarding, against an in-process
// sandbox on loopback. Each client keeps one connection open and runs complete journeys until its
// count or the time bound is reached; afterwards every journey must be found complete in the
// database. Exits non-zero on any failed request or missing record.
#include "command_line.h"
#include "sample_jpeg.h"
#include "sandbox.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using json = nlohmann::json;

struct Options {
    int clients = 200;
    int journeys = 3;
    int seconds = 60;
};

struct Tally {
    std::mutex mutex;
    std::vector<double> latenciesMs;
    std::atomic<long> requests{0};
    std::atomic<long> failures{0};
    std::atomic<long> journeys{0};
    std::atomic<long> specialNumbers{0};
    std::string firstFailure;

    void fail(const std::string &what)
    {
        ++failures;
        std::lock_guard lock(mutex);
        if (firstFailure.empty()) {
            firstFailure = what;
        }
    }
};

const std::string partnerKey = "LOAD_CHECK_PARTNER_KEY_0123456789abcdefghijklmnop";

std::string sampleMp4()
{
    const auto box = [](const std::string &type, const std::string &payload) {
        const auto size = static_cast<std::uint32_t>(payload.size() + 8);
        std::string out;
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.push_back(static_cast<char>(size >> shift & 0xff));
        }
        return out + type + payload;
    };
    return box("ftyp", std::string("isom\0\0\x02\0isomiso2", 16)) + box("moov", box("mvhd", std::string(100, '\0'))) +
           box("mdat", std::string(64 * 1024, 'x'));
}

// One customer on one kept-alive connection.
class Customer {
public:
    Customer(int port, Tally &tally) : m_client("127.0.0.1", port), m_tally(tally)
    {
        m_client.set_keep_alive(true);
        m_client.set_read_timeout(60);
        m_client.set_write_timeout(60);
        m_client.set_connection_timeout(30);
    }

    bool journey(int customerNumber)
    {
        char phone[16];
        char pid[16];
        std::snprintf(phone, sizeof phone, "08%08d", customerNumber);
        std::snprintf(pid, sizeof pid, "0%011d", customerNumber);
        m_token.clear();
        const json stepOne{
            {"phone", phone}, {"pid", pid}, {"channel", "MOBILE_KMW/android"}, {"partnerCode", partnerKey}};
        const auto registered = post("/user-api/lead-auth/public/api/register", stepOne, "LEAD-01");
        if (!registered) {
            return false;
        }
        const auto otp = get(std::string("/dev/otp?phone=") + phone);
        if (!otp) {
            return false;
        }
        json confirm = stepOne;
        confirm["sessionToConfirmed"] = registered->at("data").at("sessionToConfirmed");
        confirm["otp"] = otp->at("data").at("otp");
        const auto confirmed = post("//user-api/lead-auth/public/api/confirmOTP", confirm, "00");
        if (!confirmed) {
            return false;
        }
        m_token = confirmed->at("data").at("jwt");
        const std::string session = confirmed->at("data").at("sessionToConfirmed");

        // A tail of its own, so reservations never collide and every journey must succeed.
        const std::string tail = std::string(pid).substr(5);
        const auto offers = post("/user-api/lead-auth/private/api/search/special-account",
                                 {{"range", "10-12"}, {"suffix", tail}, {"isPhone", false}}, "00");
        if (!offers || offers->at("data").at("vip10").empty()) {
            return offers && failWith("no offers for tail " + tail);
        }
        const std::string number = offers->at("data").at("vip10").at(0).at("account");
        if (!post("/user-api/lead-auth/private/api/select/special-account",
                  {{"accountNumber", number}, {"isPhone", false}}, "00")) {
            return false;
        }
        ++m_tally.specialNumbers;
        const std::string jpeg(reinterpret_cast<const char *>(sampleJpegBytes), sizeof sampleJpegBytes);
        if (!upload("/user-api/lead-auth/private/api/pid/front", jpeg, "front.jpeg", "file/jpeg") ||
            !upload("/user-api/lead-auth/private/api/pid/back", jpeg, "back.jpeg", "file/jpeg") ||
            !upload("/user-api/lead-auth/private/api/pid/liveness", sampleMp4(), "liveness.mp4", "file/mp4")) {
            return false;
        }
        const auto lead = get("/user-api/lead-auth/private/api/get-lead");
        if (!lead || !get("/user-api/lead-auth/private/api/leadInfo") ||
            !get("/user-api/static/province/find-all?hasBranch=false") ||
            !get("/user-api/lead-auth/private/api/cardInfo")) {
            return false;
        }
        json personal = lead->at("data");
        json form41{{"gender", "0"}, {"isUSCitizen", false}};
        for (const char *key :
             {"residentialProvince", "residentialProvinceCode", "residentialDistrict", "residentialDistrictCode",
              "residentialWard", "residentialWardCode", "residentialAddress"}) {
            form41[key] = personal.at(key);
        }
        form41["isUseCurAddress"] = true;
        for (const auto &[current, residential] :
             std::vector<std::pair<std::string, std::string>>{{"currentProvince", "residentialProvince"},
                                                              {"currentDistrict", "residentialDistrict"},
                                                              {"currentWard", "residentialWard"},
                                                              {"currentProvinceCode", "residentialProvinceCode"},
                                                              {"currentDistrictCode", "residentialDistrictCode"},
                                                              {"currentWardCode", "residentialWardCode"},
                                                              {"currentAddress", "residentialAddress"}}) {
            form41[current] = personal.at(residential);
        }
        form41["uses"] = "OTHER";
        if (!post("/user-api/lead-auth/private/api/additional/information", form41, "00")) {
            return false;
        }
        const json form42{{"answerQuestion", ""},
                          {"cardRegister", ""},
                          {"daoCode", ""},
                          {"emailRegisterOrlune", std::string("k") + pid + "@example.vn"},
                          {"isReceiveAtHome", true},
                          {"isRegisterCard", false},
                          {"isRegisterCardVirtual", false},
                          {"receiveAtHomeDetail", ""},
                          {"receiveAtHomeDistrict", ""},
                          {"receiveAtHomeDistrictCode", ""},
                          {"receiveAtHomeProvince", ""},
                          {"receiveAtHomeProvinceCode", ""},
                          {"receiveAtHomeWards", ""},
                          {"receiveAtHomeWardsCode", ""},
                          {"receiveCardBranchCode", "SVK-HN-001"},
                          {"secretQuestion", "SQM"},
                          {"userNameRegisterOrlune", std::string("k") + pid},
                          {"receiveCardBranchAddress", ""},
                          {"receiveCardBranchProvince", ""},
                          {"receiveCardBranchProvinceCode", "01"},
                          {"receiveCardBranchDistrict", ""},
                          {"receiveCardBranchDistrictCode", "002"},
                          {"receiveCardBranchName", ""}};
        if (!post("/user-api/lead-auth/private/api/stepFourSubmit", form42, "00") ||
            !post("/user-api/lead-auth/private/api/registerOTP", nullptr, "00")) {
            return false;
        }
        const auto finalOtp = get(std::string("/dev/otp?phone=") + phone);
        if (!finalOtp) {
            return false;
        }
        const auto done = post("//user-api/lead-auth/private/api/confirmOTP",
                               {{"sessionToConfirmed", session}, {"otp", finalOtp->at("data").at("otp")}}, "00");
        if (!done || done->at("data").at("accountNumber") != number) {
            return done && failWith("final answer names another account number");
        }
        ++m_tally.journeys;
        return true;
    }

private:
    httplib::Headers headers() const
    {
        httplib::Headers out{{"clientId", "MOBILE_KMW/android"}, {"channel", "SDK"}, {"lang", "vi"}};
        if (!m_token.empty()) {
            out.emplace("Authorization", "Bearer " + m_token);
        }
        return out;
    }

    bool failWith(const std::string &what)
    {
        m_tally.fail(what);
        return false;
    }

    std::optional<json> judge(const char *path, const httplib::Result &result, Clock::time_point started,
                              const std::string &code)
    {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        ++m_tally.requests;
        {
            std::lock_guard lock(m_tally.mutex);
            m_tally.latenciesMs.push_back(ms);
        }
        if (!result) {
            failWith(std::string(path) + ": " + httplib::to_string(result.error()));
            return std::nullopt;
        }
        auto body = json::parse(result->body, nullptr, false);
        if (result->status != 200 || !body.is_object() || body.value("status", "") != "SUCCESS" ||
            (!code.empty() && body.value("code", "") != code)) {
            failWith(std::string(path) + ": " + std::to_string(result->status) + " " + result->body.substr(0, 200));
            return std::nullopt;
        }
        return body;
    }

    std::optional<json> post(const char *path, const json &body, const std::string &code)
    {
        const auto started = Clock::now();
        auto result = m_client.Post(path, headers(), body.is_null() ? std::string() : body.dump(), "application/json");
        return judge(path, result, started, code);
    }

    std::optional<json> get(const std::string &path)
    {
        const auto started = Clock::now();
        auto result = m_client.Get(path.c_str(), headers());
        return judge(path.c_str(), result, started, "");
    }

    bool upload(const char *path, const std::string &bytes, const char *name, const char *type)
    {
        const auto started = Clock::now();
        httplib::MultipartFormDataItems items{{"file", bytes, name, type}};
        auto result = m_client.Post(path, headers(), items);
        return judge(path, result, started, "00").has_value();
    }

    httplib::Client m_client;
    Tally &m_tally;
    std::string m_token;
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

double percentile(std::vector<double> &values, double share)
{
    if (values.empty()) {
        return 0.0;
    }
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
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
    config.otp.maxSends = 1000;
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
