#include "test_data.h"

#include <algorithm>

namespace sandbox {

bool TestData::isTrusted(const std::string &phone, const std::string &pid) const
{
    return std::any_of(trusted.begin(), trusted.end(),
                       [&](const Trusted &entry) { return entry.phone == phone && entry.pid == pid; });
}

bool TestData::holdsAccount(const std::string &pid) const
{
    return std::find(holdsDigitalAccount.begin(), holdsDigitalAccount.end(), pid) != holdsDigitalAccount.end();
}

bool TestData::isRefused(const std::string &pid) const
{
    return std::find(refused.begin(), refused.end(), pid) != refused.end();
}

TestData TestData::fromJson(const nlohmann::json &value)
{
    TestData data;
    if (value.contains("trusted")) {
        data.trusted.clear();
        for (const auto &entry : value.at("trusted")) {
            data.trusted.push_back({entry.at("phone").get<std::string>(), entry.at("pid").get<std::string>()});
        }
    }
    if (value.contains("holdsDigitalAccount")) {
        data.holdsDigitalAccount = value.at("holdsDigitalAccount").get<std::vector<std::string>>();
    }
    if (value.contains("refused")) {
        data.refused = value.at("refused").get<std::vector<std::string>>();
    }
    return data;
}

} // namespace sandbox
