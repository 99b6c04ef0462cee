#include "lead_view.h"

#include "reference_data.h"
#include "step_codes.h"
#include "text.h"

#include <array>
#include <cstdio>

namespace sandbox {

namespace {
Json parsed(const std::string &text)
{
    return text.empty() ? Json::object() : Json::parse(text);
}

constexpr std::array<const char *, 7> residentialKeys{
    "residentialAddress",      "residentialWard",     "residentialWardCode",    "residentialDistrict",
    "residentialDistrictCode", "residentialProvince", "residentialProvinceCode"};
constexpr std::array<const char *, 7> currentKeys{"currentAddress",     "currentWard",         "currentWardCode",
                                                  "currentDistrict",    "currentDistrictCode", "currentProvince",
                                                  "currentProvinceCode"};
constexpr std::array<const char *, 7> branchKeys{"receiveCardBranchCode",         "receiveCardBranchName",
                                                 "receiveCardBranchAddress",      "receiveCardBranchProvince",
                                                 "receiveCardBranchProvinceCode", "receiveCardBranchDistrict",
                                                 "receiveCardBranchDistrictCode"};
constexpr std::array<const char *, 7> homeKeys{
    "receiveAtHomeProvince", "receiveAtHomeProvinceCode", "receiveAtHomeDistrict", "receiveAtHomeDistrictCode",
    "receiveAtHomeWards",    "receiveAtHomeWardsCode",    "receiveAtHomeDetail"};

std::string padded(std::int64_t value, int width)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
    return buffer;
}
} // namespace

LeadView::LeadView(const Lead &lead)
    : m_lead(lead), m_identity(parsed(lead.identity)), m_personal(parsed(lead.form41)), m_services(parsed(lead.form42))
{
}

std::string LeadView::personal(const char *key) const
{
    return m_personal.value(key, std::string());
}

std::string LeadView::services(const char *key) const
{
    return m_services.value(key, std::string());
}

bool LeadView::personalFlag(const char *key, bool fallback) const
{
    return m_personal.value(key, fallback);
}

bool LeadView::servicesFlag(const char *key, bool fallback) const
{
    return m_services.value(key, fallback);
}

std::string LeadView::identity(const char *key) const
{
    return m_identity.value(key, std::string());
}

void LeadView::addAddresses(Json &data) const
{
    if (!m_personal.empty()) {
        for (const char *key : residentialKeys) {
            data[key] = personal(key);
        }
        for (const char *key : currentKeys) {
            data[key] = personal(key);
        }
        return;
    }
    const auto place = ReferenceData::instance().placeOfWard(identity("wardCode"));
    const std::array<std::string, 7> fromCard =
        place ? std::array<std::string, 7>{identity("street"),    place->ward->name,     place->ward->code,
                                           place->district->name, place->district->code, place->province->name,
                                           place->province->code}
              : std::array<std::string, 7>{};
    for (std::size_t i = 0; i < residentialKeys.size(); ++i) {
        data[residentialKeys[i]] = fromCard[i];
    }
    for (const char *key : currentKeys) {
        data[key] = "";
    }
}

Json LeadView::forPersonalInfo() const
{
    const std::string sex = identity("sex");
    const std::string gender = !personal("gender").empty() ? personal("gender")
                               : sex == "Nam"              ? "0"
                               : sex == "Nữ"               ? "1"
                                                           : "";
    Json data{{"gender", gender}};
    addAddresses(data);
    data["uses"] = personal("uses");
    data["id"] = m_lead.id;
    data["lastStepName"] = steps::name(m_lead.lastStep);
    data["type"] = m_lead.accountType;
    data["channel"] = m_lead.channel;
    data["isEtb"] = "N";
    data["daoSale"] = services("daoCode");
    data["t24FullName"] = identity("name");
    data["status"] = m_lead.status;
    data["phone"] = m_lead.phone;
    data["pid"] = m_lead.pid;
    data["email"] = services("emailRegisterOrlune");
    data["dob"] = identity("dob");
    data["fullName"] = identity("name");
    data["createdDate"] = formatDateTime(m_lead.createdAt);
    data["updatedDate"] = formatDateTime(m_lead.updatedAt);
    data["pidIssueDate"] = identity("issueDate");
    data["pidIssueLoc"] = identity("issueLoc");
    data["isUSCitizen"] = personalFlag("isUSCitizen", false);
    data["isUseCurAddress"] = personalFlag("isUseCurAddress", true);
    return data;
}

Json LeadView::forServices(bool userNameEditable) const
{
    Json data{{"type", m_lead.accountType}, {"phone", m_lead.phone}};
    addAddresses(data);
    const auto *introducer = ReferenceData::instance().introducer(services("daoCode"));
    data["isUseCurAddress"] = personalFlag("isUseCurAddress", true);
    data["accountNumber"] = m_lead.accountNumber;
    data["isRegisterCard"] = servicesFlag("isRegisterCard", false);
    data["cardRegister"] = services("cardRegister");
    data["isRegisterCardVirtual"] = servicesFlag("isRegisterCardVirtual", true);
    data["nameInCard"] = text::withoutDiacritics(identity("name"));
    data["isReceiveAtHome"] = servicesFlag("isReceiveAtHome", true);
    for (const char *key : branchKeys) {
        data[key] = services(key);
    }
    data["userNameRegisterOrlune"] = m_lead.userName.value_or("");
    data["isKMWUserNamelExist"] = userNameEditable;
    data["emailRegisterOrlune"] = services("emailRegisterOrlune");
    data["secretQuestion"] = m_services.value("secretQuestion", std::string("SQM"));
    // The security answer is kept only as a salted hash; it is asked again on a later visit.
    data["answerQuestion"] = "";
    data["daoCode"] = services("daoCode");
    data["onlineFeeAmount"] = m_lead.onlineFee;
    data["feeCurrency"] = m_lead.onlineFee.empty() ? "" : "VND";
    data["id"] = std::to_string(m_lead.id);
    data["lastStepName"] = steps::name(m_lead.lastStep);
    data["lastStepCode"] = m_lead.lastStep;
    data["isEtb"] = "N";
    data["status"] = m_lead.status;
    data["kycStatus"] = steps::reached(m_lead.lastStep, steps::livenessPassed) ? "PASSED" : "PENDING";
    data["kycStatusCreateDate"] = formatDateTime(m_lead.updatedAt);
    data["kss1Status"] = "";
    data["kss2Status"] = "";
    data["pid"] = m_lead.pid;
    data["email"] = services("emailRegisterOrlune");
    data["dob"] = identity("dob");
    data["gender"] = personal("gender");
    data["fullName"] = identity("name");
    data["createdDate"] = formatDateTime(m_lead.createdAt);
    data["updatedDate"] = formatDateTime(m_lead.updatedAt);
    data["caStatus"] = "";
    data["alCode"] = "";
    for (const char *key : homeKeys) {
        data[key] = services(key);
    }
    data["introducer"] = introducer ? introducer->name : "";
    data["isKMWEmailExist"] = "false";
    data["uses"] = personal("uses");
    data["companyCif"] = "";
    data["pidIssueDate"] = identity("issueDate");
    data["pidIssueLoc"] = identity("issueLoc");
    data["isCanRegisterCardVirtual"] = true;
    return data;
}

Json LeadView::finish(std::int64_t now) const
{
    const auto &reference = ReferenceData::instance();
    const bool card = servicesFlag("isRegisterCard", false);
    const auto *cardInfo = reference.card(services("cardRegister"));
    const auto *branch = reference.branch(services("receiveCardBranchCode"));
    const std::string branchText = branch ? branch->name + " - " + branch->address : "";
    std::string receiveAt;
    if (card && servicesFlag("isReceiveAtHome", true)) {
        if (const auto place = reference.placeOfWard(services("receiveAtHomeWardsCode"))) {
            receiveAt = fullAddress(services("receiveAtHomeDetail"), *place);
        }
    } else if (card) {
        receiveAt = branchText;
    }
    const bool fee = !m_lead.onlineFee.empty() && m_lead.onlineFee != "0";
    return Json{{"fullName", identity("name")},
                {"accountNumber", m_lead.accountNumber},
                {"fee", fee ? m_lead.onlineFee : ""},
                {"van", fee ? "963" + padded(m_lead.id, 10) : ""},
                {"timeOfHolding", fee ? formatDateTime(now + 48 * 3600) : ""},
                {"zarUserName", m_lead.userName.value_or("")},
                {"cardName", card && cardInfo ? cardInfo->title : ""},
                {"addressReceiveCard", receiveAt},
                {"addressBranch", branchText},
                {"code", codes::ok},
                {"message", "Mở tài khoản thành công"},
                {"status", "SUCCESS"},
                {"cif", "CIF" + padded(m_lead.id, 8)},
                {"debitCardNumber", card ? "970400******" + padded(m_lead.id % 10000, 4) : ""},
                {"zarReason", ""},
                {"registerFATCAStatus", personalFlag("isUSCitizen", false) ? "REGISTERED" : "NOT_REQUIRED"},
                {"updateCifStatus", "SUCCESS"},
                {"zarStatus", "SUCCESS"},
                {"holdStatus", fee ? "HOLD" : "NONE"},
                {"accountNumberTransactionId", "TXN" + padded(m_lead.id, 10)},
                {"sessionId", m_lead.sessionId}};
}

} // namespace sandbox
