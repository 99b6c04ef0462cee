#include "final_step_handlers.h"

#include "lead_view.h"
#include "otp_answers.h"
#include "step_codes.h"
#include "step_two_handlers.h"

#include <cstdio>

namespace sandbox {

namespace {
// Part of the session's key, so the final code has its own session even though it shares the phone
// verification's session id.
constexpr const char *finalPurpose = "FINAL";

} // namespace

void FinalStepHandlers::install(Router &router)
{
    router.json("POST", "/user-api/lead-auth/private/api/registerOTP", Access::Private,
                [this](Call &call) { return requestOtp(call); });
    router.json("POST", "//user-api/lead-auth/private/api/confirmOTP", Access::Private,
                [this](Call &call) { return confirm(call); });
}

Json FinalStepHandlers::requestOtp(Call &call)
{
    const auto now = m_services.clock.nowSeconds();
    return m_services.repository.inTransaction([&](Repository &repo) -> Json {
        const Lead lead = *repo.leadById(call.requireLead().id);
        requireOpen(lead);
        if (!steps::reached(lead.lastStep, steps::cardAndServices)) {
            return failure(call, codes::stepOrder, texts::stepOrder);
        }
        // The client confirms the final code with the reference of its verified phone, so the final
        // session carries that same reference.
        auto session = repo.session(lead.sessionId, finalPurpose);
        if (session && session->state == "LOCKED" && session->blockedUntil > now) {
            return otpLockedOut(call, session->blockedUntil, now);
        }
        if (!session || session->state == "LOCKED") {
            session =
                OtpSession{lead.sessionId, finalPurpose, lead.pid, lead.phone, lead.id, "", 0, 0, 0, "OPEN", 0, now};
        }
        session->phone = lead.phone;
        const auto refusedUntil = m_services.sms.send(repo, *session, call.request.remote_addr);
        repo.saveSession(*session);
        if (refusedUntil) {
            return otpLockedOut(call, *refusedUntil, now);
        }
        return envelope(call, "SUCCESS", codes::ok,
                        "Mã OTP đã được gửi tới số điện thoại " + maskPhone(lead.phone) + ".");
    });
}

Json FinalStepHandlers::confirm(Call &call)
{
    const JsonBody body = JsonBody::parse(call.request);
    const OtpConfirmation confirmation = readOtpConfirmation(body);
    const auto now = m_services.clock.nowSeconds();
    return m_services.repository.inTransaction([&](Repository &repo) -> Json {
        Lead lead = *repo.leadById(call.requireLead().id);
        requireOpen(lead);
        auto session = repo.session(confirmation.sessionId, finalPurpose);
        if (!session || session->leadId != lead.id) {
            return otpUnknownSession(call);
        }
        const auto outcome = m_services.otp.check(*session, confirmation.code);
        repo.saveSession(*session);
        if (auto refusal = otpRefusal(call, outcome, *session, m_services.otp, now)) {
            return *refusal;
        }
        if (lead.accountNumber.empty()) {
            lead.accountNumber = allocateAccountNumber(repo, lead);
        }
        lead.status = "COMPLETED";
        // A completed application is the bank's account now: no token of the onboarding reads it.
        lead.tokenVersion += 1;
        lead.updatedAt = now;
        const Json data = LeadView(lead).finish(now);
        lead.finish = data.dump();
        repo.updateLead(lead);
        return success(call, data, codes::ok, "Quý khách đã mở tài khoản thành công.");
    });
}

std::string FinalStepHandlers::allocateAccountNumber(Repository &repo, const Lead &lead) const
{
    // Regular numbers: "10" and ten digits; the lead id makes them distinct, the loop guards against a
    // special number that happens to look the same.
    for (std::int64_t salt = 0;; ++salt) {
        char number[16];
        // Lead 42 first tries 100000000042; if that is taken, salt 1 gives 101000000042. The width
        // of ten is a minimum, padded with zeros.
        std::snprintf(number, sizeof number, "10%010lld", static_cast<long long>(lead.id + salt * 1'000'000'000));
        if (!repo.accountNumberTaken(number, lead.id)) {
            return number;
        }
    }
}

} // namespace sandbox
