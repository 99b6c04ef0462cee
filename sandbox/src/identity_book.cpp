#include "identity_book.h"

#include "api.h"
#include "reference_data.h"
#include "specimen_card.h"

namespace sandbox {

nlohmann::ordered_json IdentityBook::defaults(const std::string &pid)
{
    namespace card = ekyc::specimen_card;
    // A chip card's reading is the card of the virtual camera's footage; an old card's dates and issuer its own.
    const bool chipCard = pid.size() == 12;
    return {{"pid", pid},
            {"name", card::fullName},
            {"dob", card::dateOfBirth},
            {"doe", chipCard ? card::dateOfExpiry : "20/05/2031"},
            {"sex", card::sex},
            {"nationality", card::nationality},
            {"home", card::placeOfOrigin},
            {"street", card::street},
            {"wardCode", card::wardCode},
            {"issueDate", chipCard ? card::dateOfIssue : "20/05/2016"},
            {"issueLoc", chipCard ? card::issuedBy : "CÔNG AN THÀNH PHỐ HÀ NỘI"},
            {"frontType", chipCard ? "chip_front" : "old_front"},
            {"backType", chipCard ? "chip_back" : "old_back"}};
}

nlohmann::ordered_json IdentityBook::configured(const std::string &pid, const nlohmann::json &overrides)
{
    nlohmann::ordered_json identity = defaults(pid);
    for (const auto &[key, value] : overrides.items()) {
        if (key == "forPid") {
            continue;
        }
        if (!identity.contains(key) || !value.is_string()) {
            throw ApiError(400, codes::invalidField, "unknown identity key or a value that is not text: " + key);
        }
        identity[key] = value;
    }
    if (!ReferenceData::instance().placeOfWard(identity["wardCode"].get<std::string>())) {
        throw ApiError(400, codes::invalidField, "wardCode is not a known ward");
    }
    return identity;
}

nlohmann::ordered_json IdentityBook::lookUp(Repository &repository, const std::string &pid)
{
    const auto stored = repository.testIdentity(pid);
    return stored ? nlohmann::ordered_json::parse(*stored) : defaults(pid);
}

} // namespace sandbox
