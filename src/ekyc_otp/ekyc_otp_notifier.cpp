#include "ekyc_otp/ekyc_otp_notifier.h"

#include "apis/step_four_api.h"
#include "apis/step_one_api.h"
#include "helpers/toast_helper.h"
#include "shell/dialog_service.h"
#include "shell/key_value_store.h"
#include "shell/logging.h"
#include "shell/navigator.h"
#include "shell/resume_routing.h"
#include "shell/routes.h"
#include "step_one/ekyc_step_one_notifier.h"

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

void EKycOTPNotifier::setOtp(const QString &digit)
{
    if (m_otp.size() < otpLength)
        m_otp += digit;
    if (m_otp.size() == otpLength)
        m_isOtpComplete = true;
    if (m_otp.size() == 1)
        m_firstOtpDigit = digit;
    notifyListeners();
}

void EKycOTPNotifier::subStractOtp()
{
    m_isOtpComplete = false;
    m_otp.chop(1);
    notifyListeners();
}

void EKycOTPNotifier::clearOtp()
{
    // isOtpComplete stays: "Tiếp tục" remains pressable and answers with the length message.
    m_otp.clear();
    m_firstOtpDigit.clear();
    notifyListeners();
}

void EKycOTPNotifier::boxChanged(const QString &content)
{
    if (content.size() == 1)
        setOtp(content);
    else if (content.isEmpty())
        subStractOtp();
}

void EKycOTPNotifier::setIsLoading(bool isLoading)
{
    m_isLoading = isLoading;
    notifyListeners();
}

void EKycOTPNotifier::increaseWrongOtpCount()
{
    ++m_wrongOtpCount;
    if (m_wrongOtpCount > attemptLimit) {
        m_wrongOtpCount = 0;
        m_deps.toasts.showError(tooManyAttemptsMessage);
        m_deps.navigator.close();
    }
    notifyListeners();
}

bool EKycOTPNotifier::increaseResendOtpCount()
{
    ++m_resendOtpCount;
    const bool allowed = m_resendOtpCount <= attemptLimit;
    if (!allowed)
        m_deps.toasts.showError(tooManyAttemptsMessage);
    notifyListeners();
    return allowed;
}

void EKycOTPNotifier::confirm(const QString &otpType)
{
    if (otpType == otpTypeText(OtpType::StepOne))
        stepOneConfirmOTP();
    else if (otpType == otpTypeText(OtpType::StepFour))
        stepFourConfirmOTP();
}

QCoro::Task<> EKycOTPNotifier::stepOneConfirmOTP()
{
    if (!holdsCompleteOtp()) {
        m_deps.toasts.showError(incompleteOtpMessage);
        co_return;
    }
    setIsLoading(true);
    try {
        const EKycStepOneNotifier &stepOne = m_deps.stepOne;
        const StepOneConfirmOTPResponseModel answer = co_await m_deps.stepOneApi.stepOneConfirmOtp(
            stepOne.phoneNumber(), stepOne.idNumber(), stepOne.sessionToConfirmed(), m_otp);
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
    if (!holdsCompleteOtp()) {
        m_deps.toasts.showError(incompleteOtpMessage);
        notifyListeners();
        co_return;
    }
    setIsLoading(true);
    try {
        // The digits stay: a rejected final OTP can be corrected box by box.
        const FinishResponseModel answer =
            co_await m_deps.stepFourApi.stepFourConfirmOtp(m_deps.stepOne.sessionToConfirmed(), m_otp);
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
