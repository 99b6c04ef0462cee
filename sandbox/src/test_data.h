#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace sandbox {

// The configured cases a tester reaches by typing particular numbers.
struct TestData {
    struct Trusted {
        std::string phone;
        std::string pid;
    };
    // Known to the bank's core system: register hands out a token without an OTP.
    std::vector<Trusted> trusted{{"0987000008", "079099000008"}};
    // Already hold the bank's digital account: the OTP confirmation answers "LEAD-04".
    std::vector<std::string> holdsDigitalAccount{"079099000004", "099000004"};
    // Cannot be served online: the OTP confirmation answers "LEAD-05" with the refusal text.
    std::vector<std::string> refused{"079099000005", "099000005"};

    bool isTrusted(const std::string &phone, const std::string &pid) const;
    bool holdsAccount(const std::string &pid) const;
    bool isRefused(const std::string &pid) const;

    // Reads the keys present in a JSON object; absent keys keep their defaults.
    static TestData fromJson(const nlohmann::json &value);
};

} // namespace sandbox
