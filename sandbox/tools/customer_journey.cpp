#include "customer_journey.h"

#include "sample_jpeg.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace sandbox {

namespace {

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

} // namespace

void Tally::fail(const std::string &what)
{
    ++failures;
    std::lock_guard lock(mutex);
    if (firstFailure.empty()) {
        firstFailure = what;
    }
}

Customer::Customer(int port, Tally &tally, std::chrono::seconds timeout) : m_client("127.0.0.1", port), m_tally(tally)
{
    m_client.set_keep_alive(true);
    // A request goes out as its head and then its body: without this the body waits for the
    // sandbox's delayed acknowledgement, and the figures would time Nagle's algorithm.
    m_client.set_tcp_nodelay(true);
    m_client.set_read_timeout(timeout);
    m_client.set_write_timeout(timeout);
    m_client.set_connection_timeout(timeout);
}

bool Customer::journey(int customerNumber)
{
    char phone[16];
    char pid[16];
    std::snprintf(phone, sizeof phone, "08%08d", customerNumber);
    std::snprintf(pid, sizeof pid, "0%011d", customerNumber);
    m_token.clear();
    const json stepOne{{"phone", phone}, {"pid", pid}, {"channel", "MOBILE_KMW/android"}, {"partnerCode", partnerKey}};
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
    if (!post("/user-api/lead-auth/private/api/select/special-account", {{"accountNumber", number}, {"isPhone", false}},
              "00")) {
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

httplib::Headers Customer::headers() const
{
    httplib::Headers out{{"clientId", "MOBILE_KMW/android"}, {"channel", "SDK"}, {"lang", "vi"}};
    if (!m_token.empty()) {
        out.emplace("Authorization", "Bearer " + m_token);
    }
    return out;
}

bool Customer::failWith(const std::string &what)
{
    m_tally.fail(what);
    return false;
}

std::optional<nlohmann::json> Customer::judge(const char *path, const httplib::Result &result,
                                              Clock::time_point started, const std::string &code)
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

std::optional<nlohmann::json> Customer::post(const char *path, const json &body, const std::string &code)
{
    const auto started = Clock::now();
    auto result = m_client.Post(path, headers(), body.is_null() ? std::string() : body.dump(), "application/json");
    return judge(path, result, started, code);
}

std::optional<nlohmann::json> Customer::get(const std::string &path)
{
    const auto started = Clock::now();
    auto result = m_client.Get(path.c_str(), headers());
    return judge(path.c_str(), result, started, "");
}

bool Customer::upload(const char *path, const std::string &bytes, const char *name, const char *type)
{
    const auto started = Clock::now();
    httplib::MultipartFormDataItems items{{"file", bytes, name, type}};
    auto result = m_client.Post(path, headers(), items);
    return judge(path, result, started, "00").has_value();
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

} // namespace sandbox
