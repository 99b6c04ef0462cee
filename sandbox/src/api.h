#pragma once

#include "records.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>

namespace sandbox {

using Json = nlohmann::ordered_json;

// A refusal that becomes a "FAIL" answer with this HTTP status, code and customer message.
struct ApiError : std::runtime_error {
    ApiError(int status, std::string errorCode, const std::string &customerMessage)
        : std::runtime_error(customerMessage), httpStatus(status), code(std::move(errorCode))
    {
    }
    int httpStatus;
    std::string code;
};

namespace codes {
inline constexpr const char *ok = "00";
inline constexpr const char *badRequest = "REQ-01";
inline constexpr const char *invalidField = "REQ-02";
inline constexpr const char *tooLarge = "REQ-03";
inline constexpr const char *notFound = "REQ-04";
inline constexpr const char *wrongMethod = "REQ-05";
inline constexpr const char *wrongMediaType = "REQ-06";
inline constexpr const char *wrongChannel = "REQ-07";
inline constexpr const char *unauthorized = "AUTH-01";
inline constexpr const char *forbidden = "AUTH-02";
inline constexpr const char *stepOrder = "STEP-01";
inline constexpr const char *completed = "STEP-02";
inline constexpr const char *stepPassed = "STEP-03";
inline constexpr const char *uploadBudget = "REQ-08";
inline constexpr const char *internal = "SYS-01";
} // namespace codes

namespace texts {
inline constexpr const char *success = "Thành công";
inline constexpr const char *badJson = "Dữ liệu gửi lên không hợp lệ.";
inline constexpr const char *tooLarge = "Dữ liệu gửi lên vượt quá dung lượng cho phép.";
inline constexpr const char *unauthorized = "Phiên làm việc đã hết hạn hoặc không hợp lệ, vui lòng đăng nhập lại.";
inline constexpr const char *internal = "Hệ thống đang bận, quý khách vui lòng thử lại sau.";
inline constexpr const char *stepOrder = "Quý khách vui lòng hoàn thành các bước trước đó.";
inline constexpr const char *completed = "Hồ sơ của quý khách đã được hoàn tất trước đó.";
inline constexpr const char *stepPassed = "Quý khách đã hoàn thành bước xác thực giấy tờ và khuôn mặt.";
inline constexpr const char *uploadBudget =
    "Quý khách đã tải lên quá nhiều lần. Vui lòng liên hệ hotline 1900000000 để được hỗ trợ.";
} // namespace texts

// One request as the handlers see it: the HTTP exchange, its id, and for private paths the
// application the token names.
struct Call {
    const httplib::Request &request;
    httplib::Response &response;
    std::string requestId;
    std::optional<Lead> lead;

    Lead &requireLead();
};

Json envelope(const Call &call, const std::string &status, const std::string &code, const std::string &message);
Json success(const Call &call, Json data, const std::string &code = codes::ok,
             const std::string &message = texts::success);
Json failure(const Call &call, const std::string &code, const std::string &message);

// Typed reads of a JSON object body; every key is required and must hold its type.
class JsonBody {
public:
    static JsonBody parse(const httplib::Request &request);
    explicit JsonBody(nlohmann::json value) : m_value(std::move(value)) {}

    std::string text(const char *key, std::size_t maxLength) const;
    bool flag(const char *key) const;
    const nlohmann::json &value() const { return m_value; }

private:
    const nlohmann::json &field(const char *key) const;
    nlohmann::json m_value;
};

// True when every byte is an ASCII digit and the text is not empty.
bool isDigits(const std::string &text);
// A Vietnamese mobile number as step one takes it: ten digits, "0" first and not "00".
bool isPhoneNumber(const std::string &text);
// An identity card number: 9 digits (old card) or 12 (citizen card).
bool isIdNumber(const std::string &text);
std::string maskPhone(const std::string &phone);
std::string formatDateTime(std::int64_t epochSeconds);

} // namespace sandbox
