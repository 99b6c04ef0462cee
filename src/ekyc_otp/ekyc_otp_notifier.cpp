#include "ekyc_otp/ekyc_otp_notifier.h"

#include "apis/step_four_api.h"
#include "apis/step_one_api.h"
#include "helpers/toast_helper.h"
#include "shell/dialog_service.h"
#include "ekyc/key_value_store.h"
#include "shell/logging.h"
#include "shell/navigator.h"
#include "shell/resume_routing.h"
#include "shell/routes.h"
#include "step_one/ekyc_step_one_notifier.h"

#include <algorithm>

namespace ekyc {

namespace {
const QString incompleteOtpMessage = QStringLiteral("Mã OTP phải có độ dài 6 ký tự.");
const QString tooManyAttemptsMessage =
    QStringLiteral("Quý khách thực hiện quá số lần cho phép, vui lòng thực hiện lại.");
const QString noTokenMessage = QStringLiteral("Có lỗi xảy ra, vui lòng thử lại sau");
const QString dialogTitle = QStringLiteral("Thông báo");
const QString dialogButton = QStringLiteral("Đồng ý");
} // namespace

EKycOTPNotifier::EKycOTPNotifier(Dependencies dependencies, QObject *parent)
    : ChangeNotifier(parent), m_deps(dependencies)
{
}

bool EKycOTPNotifier::isOtpComplete() const
{
    return std::all_of(m_digits.cbegin(), m_digits.cend(), [](const QString &digit) { return digit.size() == 1; });
}

void EKycOTPNotifier::setOtp(int box, const QString &digit)
{
    if (isBox(box))
        m_digits[box] = digit.left(1);
    notifyListeners();
}

void EKycOTPNotifier::subStractOtp(int box)
{
    if (isBox(box))
        m_digits[box].clear();
    notifyListeners();
}

void EKycOTPNotifier::clearOtp()
{
    m_digits.fill(QString());
    notifyListeners();
    Q_EMIT otpCleared();
}

void EKycOTPNotifier::boxChanged(int box, const QString &content)
{
    if (content.isEmpty())
        subStractOtp(box);
    else
        setOtp(box, content);
}

void EKycOTPNotifier::setIsLoading(bool isLoading)
{
    m_isLoading = isLoading;
    notifyListeners();
}

void EKycOTPNotifier::increaseWrongOtpCount()
{
    ++m_wrongOtpCount;
    if (m_wrongOtpCount <= attemptLimit) {
        notifyListeners();
        return;
    }
    m_wrongOtpCount = 0;
    m_deps.toasts.showError(tooManyAttemptsMessage);
    // A code refused that often is worth nothing on the next visit.
    clearOtp();
    m_deps.navigator.close();
}

bool EKycOTPNotifier::increaseResendOtpCount()
{
    ++m_resendOtpCount;
    if (m_resendOtpCount <= attemptLimit) {
        notifyListeners();
        return true;
    }
    m_deps.toasts.showError(tooManyAttemptsMessage);
    // The screen closes; the next visit starts from empty boxes.
    clearOtp();
    return false;
}

void EKycOTPNotifier::confirm(const QString &otpType)
{
    if (otpType == otpTypeText(OtpType::StepOne))
        stepOneConfirmOTP();
    else if (otpType == otpTypeText(OtpType::StepFour))
        stepFourConfirmOTP();
}

void EKycOTPNotifier::resend(const QString &otpType)
{
    if (otpType == otpTypeText(OtpType::StepOne))
        m_deps.stepOne.resendOtp(*this);
    else if (otpType == otpTypeText(OtpType::StepFour))
        resendFinalOtp();
}

QCoro::Task<> EKycOTPNotifier::resendFinalOtp()
{
    if (!increaseResendOtpCount()) {
        m_deps.navigator.close();
        co_return;
    }
    try {
        // The final request, not step one's register: a code sent for the phone's registration
        // belongs to another session, which the final confirmation refuses. The transport has
        // shown a refusal's message.
        co_await m_deps.stepFourApi.registerOTPFinalStep();
    } catch (const std::exception &error) {
        qCDebug(lcOtp) << "final OTP resend failed:" << error.what();
    }
}

QCoro::Task<> EKycOTPNotifier::stepOneConfirmOTP()
{
    if (!isOtpComplete()) {
        m_deps.toasts.showError(incompleteOtpMessage);
        co_return;
    }
    setIsLoading(true);
    try {
        const EKycStepOneNotifier &stepOne = m_deps.stepOne;
        const StepOneConfirmOTPResponseModel answer = co_await m_deps.stepOneApi.stepOneConfirmOtp(
            stepOne.phoneNumber(), stepOne.idNumber(), stepOne.sessionToConfirmed(), otp());
        // Whatever the answer, a new attempt starts from empty boxes.
        clearOtp();
        onStepOneAnswer(answer);
    } catch (const std::exception &error) {
        // The endpoint has already told the customer; they may confirm again.
        qCDebug(lcOtp) << "OTP confirmation failed:" << error.what();
    }
    setIsLoading(false);
}

QCoro::Task<> EKycOTPNotifier::stepFourConfirmOTP()
{
    if (!isOtpComplete()) {
        m_deps.toasts.showError(incompleteOtpMessage);
        notifyListeners();
        co_return;
    }
    setIsLoading(true);
    try {
        // The digits stay: a rejected final OTP can be corrected box by box.
        const FinishResponseModel answer =
            co_await m_deps.stepFourApi.stepFourConfirmOtp(m_deps.stepOne.sessionToConfirmed(), otp());
        if (answer.status == u"SUCCESS")
            m_deps.navigator.open(Routes::success(answer));
        else
            increaseWrongOtpCount();
    } catch (const std::exception &error) {
        qCDebug(lcOtp) << "final OTP confirmation failed:" << error.what();
    }
    setIsLoading(false);
}

void EKycOTPNotifier::onStepOneAnswer(const StepOneConfirmOTPResponseModel &answer)
{
    // The transport has already shown the service's message of a rejection.
    if (answer.status != u"SUCCESS") {
        increaseWrongOtpCount();
        return;
    }
    if (answer.code == u"LEAD-04")
        showExistingAccountDialog();
    else if (answer.code == u"LEAD-05")
        showServiceMessageDialog(answer.message);
    else
        resumeWithToken(answer.data);
}

void EKycOTPNotifier::resumeWithToken(const StepOneConfirmOTPResponseModel::Data &data)
{
    if (data.jwt.isEmpty()) {
        m_deps.toasts.showError(noTokenMessage);
        return;
    }
    try {
        m_deps.store.write(HostKeys::jwt, data.jwt);
        navigateLastStep(data.lastStep, data.type);
    } catch (const std::exception &) {
        // The store's message may name what it was asked to write; keep the token out of the log.
        qCWarning(lcOtp) << "the token could not be stored or the flow could not go on";
        m_deps.toasts.showError(noTokenMessage);
    }
}

void EKycOTPNotifier::navigateLastStep(const QString &lastStep, const QString &type)
{
    navigateResume(m_deps.navigator, ResumeFrom::PhoneVerified, lastStep, type);
}

void EKycOTPNotifier::showExistingAccountDialog()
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

void EKycOTPNotifier::showServiceMessageDialog(const QString &message)
{
    m_deps.dialogs.showAlert({QStringLiteral("alert_dialog_lead_05"), dialogTitle, {message}, {{dialogButton, {}}}});
}

} // namespace ekyc
