#include "step_two_handlers.h"

#include "special_numbers.h"
#include "step_codes.h"

namespace sandbox {

void requireOpen(const Lead &lead)
{
    if (lead.status == "COMPLETED") {
        throw ApiError(200, codes::completed, texts::completed);
    }
}

void StepTwoHandlers::install(Router &router)
{
    router.json("POST", "/user-api/lead-auth/private/api/search/special-account", Access::Private,
                [this](Call &call) { return search(call); });
    router.json("POST", "/user-api/lead-auth/private/api/select/special-account", Access::Private,
                [this](Call &call) { return select(call); });
    router.json("POST", "/user-api/lead-auth/private/api/un-selected/special-account", Access::Private,
                [this](Call &call) { return unselect(call); });
}

Json StepTwoHandlers::search(Call &call)
{
    const JsonBody body = JsonBody::parse(call.request);
    const std::string rangeCode = body.text("range", 16);
    const std::string suffix = body.text("suffix", 32);
    body.flag("isPhone");
    const Lead &lead = call.requireLead();
    requireOpen(lead);
    const auto range = SpecialNumbers::range(rangeCode);
    if (!range) {
        throw ApiError(200, codes::invalidField, "Khoảng độ dài số tài khoản không hợp lệ.");
    }
    if (!suffix.empty() && !isDigits(suffix)) {
        throw ApiError(200, codes::invalidField, "Số đuôi tài khoản chỉ được gồm chữ số.");
    }
    const auto groups = m_services.repository.inTransaction([&](Repository &repo) {
        return SpecialNumbers::search(range->first, range->second, suffix, [&](const std::string &number) {
            return repo.accountNumberTaken(number, lead.id);
        });
    });
    Json data = Json::object();
    for (int length = SpecialNumbers::shortest; length <= SpecialNumbers::longest; ++length) {
        Json items = Json::array();
        const auto found = groups.find(length);
        if (found != groups.end()) {
            for (const auto &offer : found->second) {
                items.push_back(Json{{"account", offer.account},
                                     {"onlineFeeAmount", offer.onlineFee},
                                     {"offlineFeeAmount", offer.offlineFee},
                                     {"feeCurrency", "VND"},
                                     {"vatAmount", offer.vatAmount},
                                     {"vipCode", offer.vipCode}});
            }
        }
        data["vip" + std::to_string(length)] = std::move(items);
    }
    return success(call, std::move(data));
}

Json StepTwoHandlers::select(Call &call)
{
    const JsonBody body = JsonBody::parse(call.request);
    const std::string number = body.text("accountNumber", 32);
    const bool isPhone = body.flag("isPhone");
    const auto now = m_services.clock.nowSeconds();
    return m_services.repository.inTransaction([&](Repository &repo) -> Json {
        Lead lead = *repo.leadById(call.requireLead().id);
        requireOpen(lead);
        const std::optional<SpecialOffer> offer =
            isPhone ? std::optional<SpecialOffer>(SpecialOffer{number, "0", "0", 0.0, ""})
                    : SpecialNumbers::price(number);
        if (isPhone ? number != lead.phone : !offer) {
            return failure(call, "ACC-02",
                           isPhone ? "Số tài khoản phải trùng với số điện thoại đã đăng ký."
                                   : "Số tài khoản không hợp lệ, quý khách vui lòng chọn số khác.");
        }
        if (repo.accountNumberTaken(number, lead.id)) {
            return failure(call, "ACC-01",
                           "Số tài khoản " + number +
                               " đã có khách hàng khác lựa chọn. Quý khách vui lòng chọn số khác.");
        }
        std::int64_t id = lead.id;
        if (isPhone) {
            repo.release(lead.id);
        } else {
            id = repo.reserve(Reservation{number, lead.id, offer->onlineFee, offer->offlineFee, 0, now}).id;
        }
        lead.accountType = isPhone ? "PHONE" : "SPECIAL";
        lead.accountNumber = number;
        lead.onlineFee = offer->onlineFee;
        lead.offlineFee = offer->offlineFee;
        lead.lastStep = steps::furthest(lead.lastStep, steps::accountChosen);
        lead.updatedAt = now;
        repo.updateLead(lead);
        return success(call, Json{{"id", id},
                                  {"accountNumber", number},
                                  {"status", isPhone ? "SELECTED" : "RESERVED"},
                                  {"createdDate", formatDateTime(now)},
                                  {"updatedDate", formatDateTime(now)},
                                  {"alCode", isPhone ? "" : "AL" + std::to_string(id)}});
    });
}

Json StepTwoHandlers::unselect(Call &call)
{
    const auto now = m_services.clock.nowSeconds();
    m_services.repository.inTransaction([&](Repository &repo) {
        Lead lead = *repo.leadById(call.requireLead().id);
        requireOpen(lead);
        repo.release(lead.id);
        lead.accountType = "NORMAL";
        lead.accountNumber.clear();
        lead.onlineFee.clear();
        lead.offlineFee.clear();
        lead.lastStep = steps::furthest(lead.lastStep, steps::accountChosen);
        lead.updatedAt = now;
        repo.updateLead(lead);
    });
    return envelope(call, "SUCCESS", codes::ok, "Quý khách sẽ được cấp số tài khoản thông thường.");
}

} // namespace sandbox
