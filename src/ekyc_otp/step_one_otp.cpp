#include "ekyc_otp/step_one_otp.h"

#include "apis/step_one_api.h"
#include "ekyc/key_value_store.h"
#include "foundation/logging.h"
#include "helpers/toast_helper.h"
#include "shell/dialog_service.h"
#include "shell/navigator.h"
#include "shell/resume_routing.h"
#include "step_one/onboarding_session.h"

namespace ekyc {

namespace {
const QString noTokenMessage = QStringLiteral("Có lỗi xảy ra, vui lòng thử lại sau");
const QString dialogTitle = QStringLiteral("Thông báo");
const QString dialogButton = QStringLiteral("Đồng ý");
} // namespace

QCoro::Task<> StepOneOtp::confirm(const QString &otp, OtpEntry &entry)
{
    try {
        const OnboardingSession &session = m_deps.session;
        const StepOneConfirmOTPResponseModel answer = co_await m_deps.api.stepOneConfirmOtp(
            session.phoneNumber(), session.idNumber(), session.sessionToConfirmed(), otp);
        // Whatever the answer, a new attempt starts from empty boxes.
        entry.clearOtp();
        onAnswer(answer, entry);
    } catch (const std::exception &error) {
        // The endpoint has already told the customer; they may confirm again.
        qCDebug(lcOtp) << "OTP confirmation failed:" << error.what();
    }
}

QCoro::Task<> StepOneOtp::resend()
{
    try {
        // Always a register, also when the first OTP came from update-phone. The new answer is not
        // kept: the OTP still confirms the session of the answer that led to the screen.
        const StepOneResponseModel answer =
            co_await m_deps.api.stepOneSubmit(m_deps.session.phoneNumber(), m_deps.session.idNumber());
        if (answer.status != u"SUCCESS")
            m_deps.toasts.showError(answer.message);
    } catch (const std::exception &error) {
        qCDebug(lcOtp) << "OTP resend failed:" << error.what();
    }
}

void StepOneOtp::onAnswer(const StepOneConfirmOTPResponseModel &answer, OtpEntry &entry)
{
    // The transport has already shown the service's message of a rejection.
    if (answer.status != u"SUCCESS") {
        entry.increaseWrongOtpCount();
        return;
    }
    if (answer.code == u"LEAD-04")
        showExistingAccountDialog();
    else if (answer.code == u"LEAD-05")
        showServiceMessageDialog(answer.message);
    else
        resumeWithToken(answer.data);
}

void StepOneOtp::resumeWithToken(const StepOneConfirmOTPResponseModel::Data &data)
{
    if (data.jwt.isEmpty()) {
        m_deps.toasts.showError(noTokenMessage);
        return;
    }
    try {
        m_deps.store.write(HostKeys::jwt, data.jwt);
        navigateResume(m_deps.navigator, ResumeFrom::PhoneVerified, data.lastStep, data.type);
    } catch (const std::exception &) {
        // The store's message may name what it was asked to write; keep the token out of the log.
        qCWarning(lcOtp) << "the token could not be stored or the flow could not go on";
        m_deps.toasts.showError(noTokenMessage);
    }
}

void StepOneOtp::showExistingAccountDialog()
{
    m_deps.dialogs.showAlert(
        {QStringLiteral("alert_dialog_lead_04"),
         dialogTitle,
         {QStringLiteral("Quý khách đã sở hữu tài khoản Sorvik Orlune, vui lòng đăng nhập Sorvik Orlune để thực hiện "
                         "mở tài khoản mới."),
          QStringLiteral("Trường hợp quên thông tin, Quý khách vui lòng liên hệ hotline 1900000000 hoặc ra chi nhánh "
                         "gần nhất để được hỗ trợ.")},
         {{dialogButton, {}}}});
}

void StepOneOtp::showServiceMessageDialog(const QString &message)
{
    m_deps.dialogs.showAlert({QStringLiteral("alert_dialog_lead_05"), dialogTitle, {message}, {{dialogButton, {}}}});
}

} // namespace ekyc
