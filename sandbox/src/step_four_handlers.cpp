/*
 * Supplies the data behind two application forms and stores each form once it has been checked.
 * Both submit methods first parse the body and test its fields, where refuse() or checkAddress()
 * leaves by exception, and only then open a transaction. Inside it openLeadAfter() reads the lead
 * again and enforces the order: personal information needs the liveness step, and card and
 * services need personal information. The accepted form is kept on the lead as JSON text, and the
 * furthest step moves on with it. The reading methods change nothing on the lead.
 */
#include "step_four_handlers.h"

#include "crypto.h"
#include "lead_view.h"
#include "reference_data.h"
#include "step_codes.h"
#include "step_two_handlers.h"
#include "text.h"

#include <algorithm>
#include <array>
#include <regex>

namespace sandbox {

namespace {
constexpr std::array<const char *, 5> purposes{"OTHER", "SALARY", "NATIONAL_PAYMENT", "INTERNATIONAL_PAYMENT",
                                               "CASH_FLOW"};
constexpr std::array<const char *, 2> securityQuestions{"SQM", "SQS"};
constexpr std::size_t maxText = 255;

// submitServices() reads each of these before any other check, so a key added here becomes one
// that the client has to send.
constexpr std::array<const char *, 20> servicesTextKeys{"answerQuestion",
                                                        "cardRegister",
                                                        "daoCode",
                                                        "emailRegisterOrlune",
                                                        "receiveAtHomeDetail",
                                                        "receiveAtHomeDistrict",
                                                        "receiveAtHomeDistrictCode",
                                                        "receiveAtHomeProvince",
                                                        "receiveAtHomeProvinceCode",
                                                        "receiveAtHomeWards",
                                                        "receiveAtHomeWardsCode",
                                                        "receiveCardBranchCode",
                                                        "secretQuestion",
                                                        "userNameRegisterOrlune",
                                                        "receiveCardBranchAddress",
                                                        "receiveCardBranchProvince",
                                                        "receiveCardBranchProvinceCode",
                                                        "receiveCardBranchDistrict",
                                                        "receiveCardBranchDistrictCode",
                                                        "receiveCardBranchName"};

const std::regex userNamePattern("^[a-zA-Z0-9@_.-]{6,50}$");
// The client's own rule, quirks included: only the start must match (a valid address followed by
// anything is accepted), and "+-/" in the first set is the range from "+" to "/". The service takes
// whatever that rule lets through, so a customer is never stopped by a refusal the form cannot explain.
const std::regex emailStart(R"(^[a-zA-Z0-9.a-zA-Z0-9.!#$%&'*+-/=?^_`{|}~]+@[a-zA-Z0-9]+\.[a-zA-Z]+)");
constexpr std::size_t maxEmailCharacters = 35;
constexpr std::size_t maxIntroducerCharacters = 10;

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. A precomposed
// "ố" takes three bytes and counts as one, so Vietnamese text is not cut short by a limit meant in
// characters.
std::size_t characters(const std::string &utf8)
{
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The comparison is by content and case-sensitive; an empty value matches only if the list holds
// an empty string.
template <std::size_t N> bool oneOf(const std::string &value, const std::array<const char *, N> &choices)
{
    for (const char *choice : choices) {
        if (value == choice) {
            return true;
        }
    }
    return false;
}

// The refusal travels with HTTP status 200 and carries its meaning in the code and message. As it
// never returns, the code after a failed check can rely on that check.
[[noreturn]] void refuse(const std::string &message)
{
    throw ApiError(200, codes::invalidField, message);
}

// The keys of one address in a form: names and codes of province, district and ward, and the detail line.
struct AddressKeys {
    // Callers fill this by position and all members have the same type, so two swapped keys would
    // still compile and check the wrong fields.
    const char *province, *provinceCode, *district, *districtCode, *ward, *wardCode, *detail;
};

// `which` names the address in the refusal ("địa chỉ thường trú"), and the refusal says which part
// of it to change: the places chosen, or the house number and street.
void checkAddress(const JsonBody &body, const AddressKeys &keys, const std::string &which)
{
    // The three codes are looked up together, so a district has to be given with its own province
    // and a ward with its own district.
    const auto place =
        ReferenceData::instance().place(body.text(keys.provinceCode, maxText), body.text(keys.districtCode, maxText),
                                        body.text(keys.wardCode, maxText));
    // The names must equal those of the list exactly, so a stored form cannot pair the code of one
    // place with the name of another. The null test comes first because the other tests read
    // through place.
    if (!place || body.text(keys.province, maxText) != place->province->name ||
        body.text(keys.district, maxText) != place->district->name ||
        body.text(keys.ward, maxText) != place->ward->name) {
        refuse("Tỉnh/thành phố, quận/huyện, phường/xã của " + which + " không hợp lệ, quý khách vui lòng chọn lại.");
    }
    // A detail line of blanks counts as missing.
    if (text::trimmed(body.text(keys.detail, maxText)).empty()) {
        refuse("Vui lòng nhập số nhà, tên đường của " + which + ".");
    }
}

// Reads the lead afresh through the transaction's repository, since the copy in call may be older
// than the last write. call.lead must be set. The result is a copy too: changes reach the store
// only when the caller passes it to updateLead().
Lead openLeadAfter(Repository &repo, const Call &call, const char *step)
{
    Lead lead = *repo.leadById(call.lead->id);
    requireOpen(lead);
    if (!steps::reached(lead.lastStep, step)) {
        throw ApiError(200, codes::stepOrder, texts::stepOrder);
    }
    return lead;
}
} // namespace

// The route handlers capture this, so the object has to live as long as the router can call them.
// The province list is the one public route here; the others are private.
void StepFourHandlers::install(Router &router)
{
    router.json("GET", "/user-api/lead-auth/private/api/get-lead", Access::Private,
                [this](Call &call) { return leadForPersonalInfo(call); });
    router.json("GET", "/user-api/lead-auth/private/api/leadInfo", Access::Private,
                [this](Call &call) { return leadForServices(call); });
    router.json("GET", "/user-api/static/province/find-all", Access::Public,
                [this](Call &call) { return provinces(call); });
    router.json("GET", "/user-api/lead-auth/private/api/cardInfo", Access::Private,
                [this](Call &call) { return cards(call); });
    router.json("GET", "/user-api/lead-auth/private/api/daoInfo", Access::Private,
                [this](Call &call) { return introducer(call); });
    router.json("POST", "/user-api/lead-auth/private/api/additional/information", Access::Private,
                [this](Call &call) { return submitPersonalInfo(call); });
    router.json("POST", "/user-api/lead-auth/private/api/stepFourSubmit", Access::Private,
                [this](Call &call) { return submitServices(call); });
}

Json StepFourHandlers::leadForPersonalInfo(Call &call)
{
    return success(call, LeadView(call.requireLead()).forPersonalInfo());
}

// The name field is closed only when the lead has no user name and its phone number is free as
// one. A lead that has a name gets an open field without the lookup.
Json StepFourHandlers::leadForServices(Call &call)
{
    const Lead &lead = call.requireLead();
    // A customer who has no user name yet gets the phone number, unless somebody else already holds
    // it; then the field opens for a name of their own.
    const bool editable = m_services.repository.inTransaction(
        [&](Repository &repo) { return lead.userName.has_value() || repo.userNameTaken(lead.phone, lead.id); });
    return success(call, LeadView(lead).forServices(editable));
}

Json StepFourHandlers::provinces(Call &call)
{
    // A missing parameter reads as an empty string and is refused like any other wrong value, so
    // there is no default.
    const std::string hasBranch = call.request.get_param_value("hasBranch");
    if (hasBranch != "true" && hasBranch != "false") {
        throw ApiError(400, codes::badRequest, "Tham số hasBranch phải là true hoặc false.");
    }
    // This answer is put together by hand and not through success(), so a change to the common
    // envelope has to be repeated here.
    return Json{{"status", "SUCCESS"},
                {"code", codes::ok},
                {"message", texts::success},
                {"data", ReferenceData::instance().provinceList(hasBranch == "true")}};
}

Json StepFourHandlers::cards(Call &call)
{
    // The returned lead is not used; the call stands here for its check alone.
    call.requireLead();
    Json cards = Json::array();
    for (const auto &card : ReferenceData::instance().offeredCards(m_services.cardOffer)) {
        Json sections = Json::array();
        for (const auto &section : card.sections) {
            sections.push_back(Json{{"title", section.title}, {"content", section.content}});
        }
        // Some values go out under two keys: subTitle also as subTitleNewCard, and title also as
        // subTitleInfoCard. The first entry of description is sent separately as well, so a card's
        // description must not be empty.
        cards.push_back(Json{{"descriptionNew", std::move(sections)},
                             {"cardType", card.cardType},
                             {"title", card.title},
                             {"subTitle", card.subTitle},
                             {"urlImg", card.picture},
                             {"description", card.description},
                             {"subTitleNewCard", card.subTitle},
                             {"descriptionInfoCard", card.description.front()},
                             {"subTitleInfoCard", card.title},
                             {"instructionLink", "tutorial"}});
    }
    return success(call, Json{{"cards", std::move(cards)}});
}

Json StepFourHandlers::introducer(Call &call)
{
    call.requireLead();
    const std::string code = call.request.get_param_value("daoNumber");
    // This limit is in bytes and applies to the lookup only; submitServices() has its own limit of
    // ten characters for the stored code.
    if (code.size() > 20) {
        throw ApiError(200, codes::invalidField, "Mã người giới thiệu không hợp lệ.");
    }
    // A null result still yields every key with its usual type, an empty text or id 0, and the
    // same ok code. Only the message tells the client that nobody was found.
    const auto *found = ReferenceData::instance().introducer(code);
    // An unknown code is not an error of the request: the answer simply names nobody.
    return success(call,
                   Json{{"name", found ? found->name : ""},
                        {"id", found ? found->id : 0},
                        {"area", found ? found->area : ""},
                        {"deliveryPoint", found ? found->deliveryPoint : ""},
                        {"deptLevel", found ? "Chi nhánh" : ""},
                        {"deptParent", found ? "Khối Ngân hàng Bán lẻ" : ""},
                        {"misId", found ? "MIS" + found->code : ""},
                        {"HHCompany", found ? "Sorvik" : ""},
                        {"HHBName", found ? found->deliveryPoint : ""},
                        {"LDCoCode", found ? "VN001" + found->code : ""}},
                   codes::ok, found ? texts::success : "Không tìm thấy người giới thiệu với mã này.");
}

Json StepFourHandlers::submitPersonalInfo(Call &call)
{
    const JsonBody body = JsonBody::parse(call.request);
    if (!oneOf(body.text("gender", 4), std::array<const char *, 2>{"0", "1"})) {
        refuse("Vui lòng chọn giới tính.");
    }
    // The values are not needed here. Reading them puts both keys through the body's own checks
    // before the whole form is stored.
    body.flag("isUSCitizen");
    body.flag("isUseCurAddress");
    checkAddress(body,
                 {"residentialProvince", "residentialProvinceCode", "residentialDistrict", "residentialDistrictCode",
                  "residentialWard", "residentialWardCode", "residentialAddress"},
                 "địa chỉ thường trú");
    // The current address is checked whatever isUseCurAddress says, so the client has to send it
    // in full even when it equals the permanent one.
    checkAddress(body,
                 {"currentProvince", "currentProvinceCode", "currentDistrict", "currentDistrictCode", "currentWard",
                  "currentWardCode", "currentAddress"},
                 "địa chỉ hiện tại");
    const std::string uses = body.text("uses", maxText);
    // An empty value would fail the list check below as well; testing it first gives the customer
    // the message that asks for a choice.
    if (uses.empty()) {
        refuse("Vui lòng chọn mục đích sử dụng tài khoản.");
    }
    if (!oneOf(uses, purposes)) {
        refuse("Mục đích sử dụng tài khoản không hợp lệ.");
    }
    const auto now = m_services.clock.nowSeconds();
    // All field checks are done by now, so a refused form never opens a transaction.
    m_services.repository.inTransaction([&](Repository &repo) {
        Lead lead = openLeadAfter(repo, call, steps::livenessPassed);
        // The whole body is stored as sent, including keys that no check above has looked at.
        lead.form41 = body.value().dump();
        // A customer who returns from "4-2" to correct this form stays at "4-2".
        lead.lastStep = steps::furthest(lead.lastStep, steps::personalInfo);
        lead.updatedAt = now;
        repo.updateLead(lead);
    });
    return envelope(call, "SUCCESS", codes::ok, "Cập nhật thông tin cá nhân thành công.");
}

// Checks the form, builds a stored version that differs from what was sent, and saves it together
// with the user name. The changes are made on a copy, so the checks above them always see the
// customer's own input.
Json StepFourHandlers::submitServices(Call &call)
{
    const JsonBody body = JsonBody::parse(call.request);
    // Every key must be there with its type, also those a customer without a card leaves empty.
    for (const char *key : servicesTextKeys) {
        body.text(key, maxText);
    }
    const std::string userName = body.text("userNameRegisterOrlune", maxText);
    // regex_match tests the whole name, while the email check below uses regex_search because only
    // the start of an address has to fit.
    if (!std::regex_match(userName, userNamePattern)) {
        refuse("Tên đăng nhập phải từ 6 đến 50 ký tự, gồm chữ cái, chữ số hoặc các ký tự @ _ . -");
    }
    const std::string email = body.text("emailRegisterOrlune", maxText);
    if (characters(email) > maxEmailCharacters) {
        refuse("Địa chỉ email không được dài quá 35 ký tự.");
    }
    if (!std::regex_search(email, emailStart)) {
        refuse("Địa chỉ email không hợp lệ.");
    }
    // The branch is the one its code names. The picker keeps a chosen branch when the customer later
    // picks another province or district (no card wanted), so the province and district sent along
    // may be those of the pickers rather than of the branch.
    const auto *branch = ReferenceData::instance().branch(body.text("receiveCardBranchCode", maxText));
    if (!branch) {
        refuse("Vui lòng chọn chi nhánh giao dịch.");
    }
    // The three flags and the two texts are read even when no card is wanted, so a missing or
    // mistyped key is noticed in either case.
    const bool card = body.flag("isRegisterCard");
    const bool home = body.flag("isReceiveAtHome");
    const bool virtualCard = body.flag("isRegisterCardVirtual");
    const std::string answer = body.text("answerQuestion", maxText);
    const std::string question = body.text("secretQuestion", maxText);
    if (card) {
        // The list is the one cards() shows, made with the same cardOffer, so a card type that is
        // not on offer cannot be ordered.
        const auto offered = ReferenceData::instance().offeredCards(m_services.cardOffer);
        const std::string cardType = body.text("cardRegister", maxText);
        if (std::none_of(offered.begin(), offered.end(), [&](const Card &c) { return c.cardType == cardType; })) {
            refuse("Vui lòng chọn loại thẻ.");
        }
        if (!oneOf(question, securityQuestions)) {
            refuse("Câu hỏi bảo mật không hợp lệ.");
        }
        // size() counts bytes, so the limit is 140 bytes: room for 35 characters of four bytes,
        // the longest UTF-8 has.
        if (text::trimmed(answer).empty() || answer.size() > 35 * 4) {
            refuse("Vui lòng nhập câu trả lời bảo mật.");
        }
        // The delivery address matters only with a card. Without one, isReceiveAtHome and its
        // address fields are stored unchecked.
        if (home) {
            checkAddress(body,
                         {"receiveAtHomeProvince", "receiveAtHomeProvinceCode", "receiveAtHomeDistrict",
                          "receiveAtHomeDistrictCode", "receiveAtHomeWards", "receiveAtHomeWardsCode",
                          "receiveAtHomeDetail"},
                         "địa chỉ nhận thẻ");
        }
    }
    // Any introducer code is taken as typed, known or not: the form only warns about an unknown one.
    if (characters(body.text("daoCode", maxText)) > maxIntroducerCharacters) {
        refuse("Mã người giới thiệu không được dài quá 10 ký tự.");
    }

    Json stored = body.value();
    // A virtual card needs a card: with isRegisterCard false, a true isRegisterCardVirtual is
    // stored as false.
    stored["isRegisterCardVirtual"] = card && virtualCard;
    // With a card the question has already been checked and stays as it is. Without one it may
    // hold anything, so a value outside the list becomes "SQM".
    stored["secretQuestion"] = oneOf(question, securityQuestions) ? question : "SQM";
    // The readable answer is removed with or without a card, so it never reaches form42.
    stored.erase("answerQuestion");
    if (card) {
        const std::string salt = crypto::randomHex(16);
        // The salt is stored in front of the hash because a later comparison needs it. The answer
        // is hashed as typed; trimming served only the emptiness test, so outer blanks count.
        stored["answerQuestionHash"] = salt + ":" + crypto::toHex(crypto::hmacSha256(salt, answer));
    }
    // Branch names and addresses come from the bank's own list, not from the form.
    const Place branchPlace = ReferenceData::instance().placeOf(*branch);
    // These values replace whatever the form sent, so a province left over from the pickers cannot
    // end up beside another province's branch.
    stored["receiveCardBranchName"] = branch->name;
    stored["receiveCardBranchAddress"] = branch->address;
    stored["receiveCardBranchProvince"] = branchPlace.province->name;
    stored["receiveCardBranchProvinceCode"] = branchPlace.province->code;
    stored["receiveCardBranchDistrict"] = branchPlace.district->name;
    stored["receiveCardBranchDistrictCode"] = branchPlace.district->code;

    const auto now = m_services.clock.nowSeconds();
    // The name test and the update belong in one transaction. If they were split, another lead
    // could take the name in between.
    return m_services.repository.inTransaction([&](Repository &repo) -> Json {
        Lead lead = openLeadAfter(repo, call, steps::personalInfo);
        // The lead's own id goes along so that sending the form again with the same name is not a
        // conflict with itself.
        if (repo.userNameTaken(userName, lead.id)) {
            return failure(call, codes::invalidField,
                           "Tên đăng nhập đã được sử dụng, quý khách vui lòng chọn tên khác.");
        }
        lead.form42 = stored.dump();
        // The name is kept in its own field besides form42, and leadForServices() reads it from
        // there.
        lead.userName = userName;
        lead.lastStep = steps::furthest(lead.lastStep, steps::cardAndServices);
        lead.updatedAt = now;
        repo.updateLead(lead);
        return envelope(call, "SUCCESS", codes::ok, "Đăng ký thẻ và dịch vụ thành công.");
    });
}

} // namespace sandbox
