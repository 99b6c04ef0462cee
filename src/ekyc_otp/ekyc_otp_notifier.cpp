#include "ekyc_otp/ekyc_otp_notifier.h"

#include "helpers/toast_helper.h"
#include "shell/navigator.h"
#include "shell/routes.h"

#include <algorithm>

namespace ekyc {

namespace {
const QString incompleteOtpMessage = QStringLiteral("Mã OTP phải có độ dài 6 ký tự.");
const QString tooManyAttemptsMessage =
    QStringLiteral("Quý khách thực hiện quá số lần cho phép, vui lòng thực hiện lại.");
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

void EKycOTPNotifier::emptyBox(int box)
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
        emptyBox(box);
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

OtpPurpose *EKycOTPNotifier::purposeOf(const QString &otpType) const
{
    if (otpType == otpTypeText(OtpType::StepOne))
        return &m_deps.stepOne;
    if (otpType == otpTypeText(OtpType::StepFour))
        return &m_deps.finalStep;
    return nullptr;
}

void EKycOTPNotifier::confirm(const QString &otpType)
{
    if (OtpPurpose *purpose = purposeOf(otpType))
        confirmFor(*purpose);
}

void EKycOTPNotifier::resend(const QString &otpType)
{
    if (OtpPurpose *purpose = purposeOf(otpType))
        resendFor(*purpose);
}

QCoro::Task<> EKycOTPNotifier::resendStepOneOtp()
{
    return resendFor(m_deps.stepOne);
}

QCoro::Task<> EKycOTPNotifier::resendFinalOtp()
{
    return resendFor(m_deps.finalStep);
}

QCoro::Task<> EKycOTPNotifier::resendFor(OtpPurpose &purpose)
{
    if (!increaseResendOtpCount()) {
        m_deps.navigator.close();
        co_return;
    }
    co_await purpose.resend();
}

QCoro::Task<> EKycOTPNotifier::stepOneConfirmOTP()
{
    return confirmFor(m_deps.stepOne);
}

QCoro::Task<> EKycOTPNotifier::stepFourConfirmOTP()
{
    const bool complete = isOtpComplete();
    co_await confirmFor(m_deps.finalStep);
    // The final step's boxes redraw after an incomplete code too.
    if (!complete)
        notifyListeners();
}

QCoro::Task<> EKycOTPNotifier::confirmFor(OtpPurpose &purpose)
{
    if (!isOtpComplete()) {
        m_deps.toasts.showError(incompleteOtpMessage);
        co_return;
    }
    setIsLoading(true);
    co_await purpose.confirm(otp(), *this);
    setIsLoading(false);
}

} // namespace ekyc
