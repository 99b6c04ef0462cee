#pragma once

#include "sandbox.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

// Time for the sandbox that moves only when the test says so.
class ManualClock final : public sandbox::Clock {
public:
    std::int64_t nowSeconds() const override { return m_now.load(); }
    void advance(std::int64_t seconds) { m_now += seconds; }

private:
    std::atomic<std::int64_t> m_now{1'800'000'000};
};

struct Reply {
    int status = 0;
    nlohmann::ordered_json body;
    std::string raw;
    std::string contentType;

    std::string error; // set when no HTTP answer arrived

    std::string envelopeStatus() const { return field("status"); }
    std::string code() const { return field("code"); }
    std::string message() const { return field("message"); }
    std::string field(const char *key) const
    {
        return body.is_object() && body.contains(key) && body[key].is_string() ? body[key].get<std::string>() : "";
    }
    const nlohmann::ordered_json &data() const { return body.at("data"); }
};

struct Session {
    std::string token;
    std::string sessionToConfirmed;
    nlohmann::ordered_json confirmData;
};

// Requests to a sandbox at a base URL, as the module sends them; over HTTPS with the certificate
// file as the one CA trusted when one is given.
class SandboxClient {
public:
    static constexpr const char *partnerKey = "SANDBOX_TEST_PARTNER_KEY_0123456789abcdefghijklmn";
    static constexpr const char *confirmPath = "//user-api/lead-auth/public/api/confirmOTP";

    SandboxClient() = default;
    explicit SandboxClient(std::string baseUrl, std::string caFile = {})
        : m_baseUrl(std::move(baseUrl)), m_caFile(std::move(caFile))
    {
    }

    Reply post(const std::string &path, const nlohmann::json &body, const std::string &token = {});
    Reply postRaw(const std::string &path, const std::string &body, const std::string &contentType,
                  const std::string &token = {});
    Reply get(const std::string &path, const std::string &token = {});
    Reply send(const std::string &method, const std::string &path, const std::string &body,
               const httplib::Headers &headers);
    Reply upload(const std::string &path, const std::string &bytes, const std::string &fileName,
                 const std::string &contentType, const std::string &token);

    static httplib::Headers headers(const std::string &token = {});
    static nlohmann::json stepOneBody(const std::string &phone, const std::string &pid);

    Reply registerPhone(const std::string &phone, const std::string &pid);
    std::string latestOtp(const std::string &phone);
    Reply confirm(const std::string &phone, const std::string &pid, const std::string &session, const std::string &otp);
    // Register and confirm with the OTP that was sent.
    Session signIn(const std::string &phone, const std::string &pid);
    // Signs in, takes `accountNumber` (none: keeps the phone number) and passes step three.
    Session throughStepThree(const std::string &phone, const std::string &pid, const std::string &accountNumber = {});

protected:
    void setBaseUrl(std::string baseUrl) { m_baseUrl = std::move(baseUrl); }

private:
    httplib::Client client() const;

    std::string m_baseUrl;
    std::string m_caFile;
};

// One sandbox on 127.0.0.1, a free port, a fresh database, a fixed secret and a manual clock.
class SandboxHarness : public SandboxClient {
public:
    SandboxHarness();
    explicit SandboxHarness(const std::function<void(sandbox::SandboxConfig &)> &adjust);
    ~SandboxHarness();

    // Stops the server and starts a new one on the same database and secret.
    void restart();
    ManualClock &clock() { return m_clock; }
    sandbox::Sandbox &server() { return *m_server; }
    std::string databasePath() const;
    std::string filesDirectory() const;
    std::string logText() const;

private:
    void startServer();

    QTemporaryDir m_dir;
    ManualClock m_clock;
    mutable std::mutex m_logMutex;
    std::string m_log;
    std::function<void(sandbox::SandboxConfig &)> m_adjust;
    std::unique_ptr<sandbox::Sandbox> m_server;
};

// Starts the ekyc-sandbox `executable` with `arguments` and waits for its one line on standard
// output; the port that line says it listens on, or 0 with `said` holding what it said instead.
int startSandboxProcess(QProcess &process, const QString &executable, const QStringList &arguments, QString &said);

std::string wrongOtp(const std::string &otp);

// Step four's first form, as a customer who lives at the address on the card fills it in.
nlohmann::ordered_json personalForm();

// What step four's second form asks for. Without a card its card fields are left empty; the home
// address is filled in only for a card sent home.
struct ServicesChoice {
    bool card = true;
    bool virtualCard = false;
    bool atHome = true;
    std::string homeDetail = "Số 12 Hàng Bạc";
};
nlohmann::ordered_json servicesForm(const ServicesChoice &choice = {});

// `body` with `key` set to `value`, or without `key` when `value` is discarded.
nlohmann::ordered_json changed(nlohmann::ordered_json body, const std::string &key,
                               const nlohmann::ordered_json &value);

// Real media for uploads: a JPEG encoded by Qt, and an MP4 made of well-formed boxes.
std::string sampleJpeg();
std::string sampleMp4();
std::string mp4Box(const std::string &type, const std::string &payload);

inline constexpr const char *frontPath = "/user-api/lead-auth/private/api/pid/front";
inline constexpr const char *backPath = "/user-api/lead-auth/private/api/pid/back";
inline constexpr const char *livenessPath = "/user-api/lead-auth/private/api/pid/liveness";
inline constexpr const char *selectPath = "/user-api/lead-auth/private/api/select/special-account";
