#pragma once

#include "repository.h"

#include <nlohmann/json.hpp>

#include <string>

namespace sandbox {

// What the document reading "finds" on an application's identity card: a configured test identity
// for its number, or a default made from the number itself.
class IdentityBook {
public:
    static nlohmann::ordered_json defaults(const std::string &pid);
    // Lays the given keys over the defaults. Unknown keys, values that are not text, and a ward code
    // that is not a known place are refused.
    static nlohmann::ordered_json configured(const std::string &pid, const nlohmann::json &overrides);
    static nlohmann::ordered_json lookUp(Repository &repository, const std::string &pid);
};

} // namespace sandbox
