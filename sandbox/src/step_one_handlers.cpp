#include "step_one_handlers.h"

#include "crypto.h"
#include "otp_answers.h"
#include "step_codes.h"

#include <regex>

namespace sandbox {

namespace {
const std::regex partnerPattern("^[A-Za-z0-9_]{49}$");

// A phone change is a purpose of its own: only its confirmation may move an application to
// another phone, and the client's resend (a plain register) continues it.
constexpr const char *registering = "REGISTER";
constexpr const char *changingPhone = "PHONE_CHANGE";

Json stepOneData(const std::string &jwt, const std::string &session, const std::string &phoneInput,
                 const std::string &phoneDb, const std::string &phoneT24, const std::string &lastStep,
                 const std::string &type)
{
    return Json{{"jwt", jwt},
                {"sessionToConfirmed", session},
                {"phoneInput", phoneInput},
                {"phoneDB", phoneDb},
                {"phoneT24", phoneT24},
                {"lastStep", lastStep},
                {"type", type},
                {"showData", false}};
}

Json phoneTaken(const Call &call)
{
    return failure(call, "LEAD-03",
                   "Số điện thoại đã được sử dụng cho một hồ sơ đăng ký khác. Quý khách vui lòng sử dụng số điện "
                   "thoại khác.");
}
} // namespace

void StepOneHandlers::install(Router &router)
{
    router.json("POST", "/user-api/lead-auth/public/api/register", Access::Public,
                [this](Call &call) { return submit(call, false); });
    router.json("POST", "/user-api/lead-auth/public/api/update-phone", Access::Public,
                [this](Call &call) { return submit(call, true); });
    router.json("POST", "//user-api/lead-auth/public/api/confirmOTP", Access::Public,
                [this](Call &call) { return confirm(call); });
}

StepOneHandlers::Identity StepOneHandlers::readIdentity(const Call &call, const JsonBody &body) const
{
    Identity who{body.text("phone", 32), body.text("pid", 32), body.text("channel", 64)};
    const std::string partnerCode = body.text("partnerCode", 128);
    if (!isPhoneNumber(who.phone)) {
        throw ApiError(200, codes::invalidField, "Định dạng số điện thoại không đúng, vui lòng thử lại.");
    }
    if (!isIdNumber(who.pid)) {
        throw ApiError(200, codes::invalidField, "Số CMND/CCCD không đúng định dạng, vui lòng kiểm tra lại.");
    }
    if (who.channel != call.request.get_header_value("clientId")) {
        throw ApiError(400, codes::wrongChannel, "Kênh giao dịch không được hỗ trợ.");
    }
    const bool partnerOk =
        m_services.partnerKey ? partnerCode == *m_services.partnerKey : std::regex_match(partnerCode, partnerPattern);
    if (!partnerOk) {
        throw ApiError(200, codes::invalidField, "Mã đối tác không hợp lệ.");
    }
    return who;
}

Json StepOneHandlers::submit(Call &call, bool changePhone)
{
    // The client decodes a register answer only with its "data", refusals included; without it a
    // refusal would reach the customer as a failed request instead of the service's message.
    Json answer;
    try {
        answer = decide(call, changePhone);
    } catch (const ApiError &error) {
        if (error.httpStatus != 200) {
            throw;
        }
        answer = failure(call, error.code, error.what());
    }
    if (!answer.contains("data")) {
        answer["data"] = stepOneData("", "", "", "", "", "", "");
    }
    return answer;
}

Json StepOneHandlers::decide(Call &call, bool changePhone)
{
    const JsonBody body = JsonBody::parse(call.request);
    const Identity who = readIdentity(call, body);
    const auto now = m_services.clock.nowSeconds();
    return m_services.repository.inTransaction([&](Repository &repo) -> Json {
        const auto blocked = repo.blockedUntil(who.pid, who.phone);
        if (blocked > now) {
            return otpLockedOut(call, blocked, now);
        }
        const auto lead = repo.leadByPid(who.pid);
        const auto owner = repo.leadByPhone(who.phone);
        if (owner && owner->pid != who.pid) {
            return phoneTaken(call);
        }
        if (changePhone) {
            if (!lead) {
                return failure(call, "LEAD-06", "Không tìm thấy hồ sơ đăng ký với số CMND/CCCD này.");
            }
            return sendOtp(call, who, lead, "LEAD-01", changingPhone, repo);
        }
        if (lead && lead->phone != who.phone && repo.openSession(changingPhone, who.pid, who.phone)) {
            return sendOtp(call, who, lead, "LEAD-01", changingPhone, repo);
        }
        if (lead && lead->phone != who.phone) {
            return success(call, stepOneData("", "", who.phone, maskPhone(lead->phone), "", "", ""), "LEAD-02",
                           "Quý khách đã có hồ sơ đăng ký với số điện thoại khác.");
        }
        if (m_services.testData.isTrusted(who.phone, who.pid)) {
            Lead trusted = lead.value_or(Lead{});
            trusted.sessionId = crypto::randomHex(16);
            trusted.lastStep = steps::furthest(trusted.lastStep, steps::phoneVerified);
            trusted.updatedAt = now;
            if (!lead) {
                trusted.pid = who.pid;
                trusted.phone = who.phone;
                trusted.channel = who.channel;
                trusted.createdAt = now;
                trusted.id = repo.insertLead(trusted);
            } else {
                repo.updateLead(trusted);
            }
            return success(call,
                           stepOneData(m_services.tokens.issue(trusted.id, trusted.tokenVersion), trusted.sessionId,
                                       who.phone, "", maskPhone(who.phone), trusted.lastStep, trusted.accountType),
                           "LEAD-08", "Thông tin của quý khách đã được xác thực.");
        }
        return sendOtp(call, who, lead, lead ? "LEAD-09" : "LEAD-01", registering, repo);
    });
}

Json StepOneHandlers::sendOtp(Call &call, const Identity &who, const std::optional<Lead> &lead, const char *code,
                              const char *purpose, Repository &repo)
{
    const auto now = m_services.clock.nowSeconds();
    auto session = repo.openSession(purpose, who.pid, who.phone);
    if (!session) {
        session =
            OtpSession{crypto::randomHex(16), purpose, who.pid, who.phone, std::nullopt, "", 0, 0, 0, "OPEN", 0, now};
    }
    if (lead) {
        session->leadId = lead->id;
    }
    const auto refusedUntil = m_services.sms.send(repo, *session, call.request.remote_addr);
    repo.saveSession(*session);
    if (refusedUntil) {
        return otpLockedOut(call, *refusedUntil, now);
    }
    const std::string masked = maskPhone(who.phone);
    const std::string message =
        std::string(code) == "LEAD-09"
            ? "Quý khách đã có hồ sơ đăng ký. Mã OTP đã được gửi tới số điện thoại " + masked + "."
            : "Mã OTP đã được gửi tới số điện thoại " + masked + ".";
    return success(call, stepOneData("", session->id, who.phone, lead ? maskPhone(lead->phone) : "", masked, "", ""),
                   code, message);
}

Json StepOneHandlers::confirm(Call &call)
{
    const JsonBody body = JsonBody::parse(call.request);
    const Identity who = readIdentity(call, body);
    const OtpConfirmation confirmation = readOtpConfirmation(body);
    const auto now = m_services.clock.nowSeconds();
    std::vector<std::string> droppedFiles;
    Json answer = m_services.repository.inTransaction([&](Repository &repo) -> Json {
        auto session = repo.session(confirmation.sessionId, registering);
        if (!session) {
            session = repo.session(confirmation.sessionId, changingPhone);
        }
        if (!session || session->pid != who.pid || session->phone != who.phone) {
            return otpUnknownSession(call);
        }
        const auto outcome = m_services.otp.check(*session, confirmation.code);
        repo.saveSession(*session);
        if (auto refusal = otpRefusal(call, outcome, *session, m_services.otp, now)) {
            return *refusal;
        }
        auto lead = repo.leadByPid(who.pid);
        if (m_services.testData.holdsAccount(who.pid) || (lead && lead->status == "COMPLETED")) {
            return success(call, Json::object(), "LEAD-04",
                           "Quý khách đã sở hữu tài khoản Sorvik Orlune, vui lòng đăng nhập Sorvik Orlune để thực "
                           "hiện mở tài khoản mới.");
        }
        if (m_services.testData.isRefused(who.pid)) {
            return success(call, Json::object(), "LEAD-05",
                           "Hồ sơ của quý khách chưa đáp ứng điều kiện mở tài khoản trực tuyến. Quý khách vui lòng "
                           "liên hệ chi nhánh Sorvik gần nhất hoặc hotline 1900000000 để được hỗ trợ.");
        }
        const auto owner = repo.leadByPhone(who.phone);
        if (owner && owner->pid != who.pid) {
            return phoneTaken(call);
        }
        if (lead && lead->phone != who.phone && session->purpose != changingPhone) {
            // Registered meanwhile under another phone (two first registrations at once).
            return failure(call, "LEAD-02", "Hồ sơ của quý khách đã được đăng ký với số điện thoại khác.");
        }
        if (!lead) {
            Lead fresh;
            fresh.pid = who.pid;
            fresh.phone = who.phone;
            fresh.channel = who.channel;
            fresh.createdAt = now;
            fresh.updatedAt = now;
            fresh.id = repo.insertLead(fresh);
            lead = repo.leadById(fresh.id);
        }
        if (lead->phone != who.phone) {
            droppedFiles = handOver(*lead, repo);
        }
        lead->phone = who.phone;
        lead->channel = who.channel;
        lead->sessionId = session->id;
        lead->lastStep = steps::furthest(lead->lastStep, steps::phoneVerified);
        lead->updatedAt = now;
        repo.updateLead(*lead);
        return success(call,
                       Json{{"id", lead->id},
                            {"jwt", m_services.tokens.issue(lead->id, lead->tokenVersion)},
                            {"sessionToConfirmed", session->id},
                            {"phoneInput", who.phone},
                            {"phoneDB", ""},
                            {"phoneT24", maskPhone(who.phone)},
                            {"lastStep", lead->lastStep},
                            {"type", lead->accountType},
                            {"showData", false}},
                       codes::ok, "Xác thực OTP thành công.");
    });
    // Only once the change is committed: a rolled-back change still owns its files.
    for (const auto &name : droppedFiles) {
        m_services.files.remove(name);
    }
    return answer;
}

std::vector<std::string> StepOneHandlers::handOver(Lead &lead, Repository &repo) const
{
    // Whoever holds the new phone has proved only that, and may be someone who knows the ID number:
    // nothing the application's earlier holder showed or typed may reach them, and every token
    // issued before the change ends. The identity proof starts again from the step-three hub.
    lead.tokenVersion += 1;
    lead.identity.clear();
    lead.form41.clear();
    lead.form42.clear();
    lead.userName.reset();
    if (lead.accountType == "PHONE") {
        // That account number is the earlier holder's phone number: the account is chosen again.
        lead.accountType.clear();
        lead.accountNumber.clear();
        lead.onlineFee.clear();
        lead.offlineFee.clear();
        lead.lastStep = steps::phoneVerified;
    } else if (steps::reached(lead.lastStep, steps::documentStarted)) {
        lead.lastStep = steps::documentStarted;
    }
    return repo.dropUploads(lead.id);
}

} // namespace sandbox
