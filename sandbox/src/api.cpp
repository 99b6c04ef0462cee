#include "api.h"

#include "crypto.h"

#include <algorithm>
#include <ctime>

namespace sandbox {

Lead &Call::requireLead()
{
    if (!lead) {
        throw ApiError(401, codes::unauthorized, texts::unauthorized);
    }
    return *lead;
}

Json envelope(const Call &call, const std::string &status, const std::string &code, const std::string &message)
{
    return Json{{"status", status},
                {"code", code},
                {"message", message},
                {"path", call.request.path},
                {"requestId", call.requestId}};
}

Json success(const Call &call, Json data, const std::string &code, const std::string &message)
{
    Json answer = envelope(call, "SUCCESS", code, message);
    answer["data"] = std::move(data);
    return answer;
}

Json failure(const Call &call, const std::string &code, const std::string &message)
{
    return envelope(call, "FAIL", code, message);
}

JsonBody JsonBody::parse(const httplib::Request &request)
{
    const std::string contentType = request.get_header_value("Content-Type");
    if (contentType.rfind("application/json", 0) != 0) {
        throw ApiError(415, codes::wrongMediaType, "Yêu cầu phải gửi dữ liệu dạng JSON.");
    }
    auto value = nlohmann::json::parse(request.body, nullptr, false);
    if (value.is_discarded() || !value.is_object()) {
        throw ApiError(400, codes::badRequest, texts::badJson);
    }
    return JsonBody(std::move(value));
}

const nlohmann::json &JsonBody::field(const char *key) const
{
    const auto found = m_value.find(key);
    if (found == m_value.end() || found->is_null()) {
        throw ApiError(400, codes::badRequest, std::string("Thiếu trường \"") + key + "\" trong dữ liệu gửi lên.");
    }
    return *found;
}

std::string JsonBody::text(const char *key, std::size_t maxLength) const
{
    const auto &value = field(key);
    if (!value.is_string()) {
        throw ApiError(400, codes::badRequest, std::string("Trường \"") + key + "\" phải là chuỗi ký tự.");
    }
    auto text = value.get<std::string>();
    if (text.size() > maxLength) {
        throw ApiError(200, codes::invalidField, std::string("Trường \"") + key + "\" quá dài.");
    }
    return text;
}

bool JsonBody::flag(const char *key) const
{
    const auto &value = field(key);
    if (!value.is_boolean()) {
        throw ApiError(400, codes::badRequest, std::string("Trường \"") + key + "\" phải là true hoặc false.");
    }
    return value.get<bool>();
}

bool isDigits(const std::string &text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isPhoneNumber(const std::string &text)
{
    return text.size() == 10 && isDigits(text) && text[0] == '0' && text[1] != '0';
}

bool isIdNumber(const std::string &text)
{
    return isDigits(text) && (text.size() == 9 || text.size() == 12);
}

std::string maskPhone(const std::string &phone)
{
    if (phone.size() < 7) {
        return std::string(phone.size(), '*');
    }
    return phone.substr(0, 3) + std::string(phone.size() - 6, '*') + phone.substr(phone.size() - 3);
}

std::string formatDateTime(std::int64_t epochSeconds)
{
    // Vietnam keeps UTC+7 all year.
    const std::time_t local = static_cast<std::time_t>(epochSeconds + 7 * 3600);
    std::tm parts{};
    gmtime_r(&local, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%d/%m/%Y %H:%M:%S", &parts);
    return buffer;
}

} // namespace sandbox
