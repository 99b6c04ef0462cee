#include "ekyc_otp/final_step_otp.h"

#include "apis/step_four_api.h"
#include "foundation/logging.h"
#include "shell/navigator.h"
#include "shell/routes.h"
#include "step_one/onboarding_session.h"

namespace ekyc {

QCoro::Task<> FinalStepOtp::confirm(const QString &otp, OtpEntry &entry)
{
    try {
        // The digits stay: a rejected final OTP can be corrected box by box.
        const FinishResponseModel answer =
            co_await m_deps.api.stepFourConfirmOtp(m_deps.session.sessionToConfirmed(), otp);
        if (answer.status == u"SUCCESS")
            m_deps.navigator.open(Routes::success(answer));
        else
            entry.increaseWrongOtpCount();
    } catch (const std::exception &error) {
        qCDebug(lcOtp) << "final OTP confirmation failed:" << error.what();
    }
}

QCoro::Task<> FinalStepOtp::resend()
{
    try {
        // The final request, not step one's register: a code sent for the phone's registration
        // belongs to another session, which the final confirmation refuses. The transport has
        // shown a refusal's message.
        co_await m_deps.api.registerOTPFinalStep();
    } catch (const std::exception &error) {
        qCDebug(lcOtp) << "final OTP resend failed:" << error.what();
    }
}

} // namespace ekyc
