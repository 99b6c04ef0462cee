#include "identity_book.h"

#include "api.h"
#include "reference_data.h"

namespace sandbox {

nlohmann::ordered_json IdentityBook::defaults(const std::string &pid)
{
    const bool chipCard = pid.size() == 12;
    return {{"pid", pid},
            {"name", "NGUYỄN VĂN AN"},
            {"dob", "15/08/1990"},
            {"doe", chipCard ? "15/08/2030" : "20/05/2031"},
            {"sex", "Nam"},
            {"nationality", "Việt Nam"},
            {"home", "Phường Hàng Bạc, Quận Hoàn Kiếm, Thành phố Hà Nội"},
            {"street", "Số 12 Hàng Bạc"},
            {"wardCode", "00209"},
            {"issueDate", chipCard ? "10/05/2021" : "20/05/2016"},
            {"issueLoc", chipCard ? "CỤC CẢNH SÁT QUẢN LÝ HÀNH CHÍNH VỀ TRẬT TỰ XÃ HỘI" : "CÔNG AN THÀNH PHỐ HÀ NỘI"},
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
