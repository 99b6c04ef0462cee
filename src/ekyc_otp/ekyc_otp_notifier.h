#pragma once

#include "ekyc_otp/otp_purpose.h"
#include "foundation/change_notifier.h"

#include <QCoroTask>
#include <QStringList>

namespace ekyc {

class Navigator;
class ToastHelper;

// The one-time password of both confirmations: the digits typed, the busy flag and the two
// attempt counters. Shared for the whole run, so the limits hold across visits of the OTP
// screen and across both of its modes.
class EKycOTPNotifier : public ekyc::ChangeNotifier, public OtpEntry {
    Q_OBJECT
    // Rejected confirmations since the counter last passed the limit.
    Q_PROPERTY(qint64 wrongOtpCount READ wrongOtpCount NOTIFY changed)
    // Resend requests in this run; never reset.
    Q_PROPERTY(qint64 resendOtpCount READ resendOtpCount NOTIFY changed)
    // A confirmation request is running.
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    // The six boxes as the screen shows them, each "" or its one digit.
    Q_PROPERTY(QStringList digits READ digits NOTIFY changed)
    // The code the confirmation sends: the boxes' digits in box order.
    Q_PROPERTY(QString otp READ otp NOTIFY changed)
    // The digit in the first box.
    Q_PROPERTY(QString firstOtpDigit READ firstOtpDigit NOTIFY changed)
    // Every box holds a digit.
    Q_PROPERTY(bool isOtpComplete READ isOtpComplete NOTIFY changed)

public:
    struct Dependencies {
        // What the screen's two modes confirm: "OTP_STEP_ONE" and "OTP_STEP_FOUR".
        OtpPurpose &stepOne;
        OtpPurpose &finalStep;
        Navigator &navigator;
        ToastHelper &toasts;
    };

    static constexpr int otpLength = 6;
    // More rejected confirmations, or more resend requests in a run, than this close the screen.
    static constexpr qint64 attemptLimit = 3;

    explicit EKycOTPNotifier(Dependencies dependencies, QObject *parent = nullptr);

    qint64 wrongOtpCount() const { return m_wrongOtpCount; }
    qint64 resendOtpCount() const { return m_resendOtpCount; }
    bool isLoading() const { return m_isLoading; }
    QStringList digits() const { return m_digits; }
    QString otp() const { return m_digits.join(QString()); }
    QString firstOtpDigit() const { return m_digits.constFirst(); }
    bool isOtpComplete() const;

    // Box `box` (0 to 5) now holds `digit`.
    void setOtp(int box, const QString &digit);
    // Box `box` is empty now.
    void emptyBox(int box);
    // Empties every box; the screen then puts the focus on the first one.
    void clearOtp() override;
    // Digit box `box` changed to `content`, as the customer typed it.
    Q_INVOKABLE void boxChanged(int box, const QString &content);
    void setIsLoading(bool isLoading);

    // Closes the OTP screen when the rejections pass the limit.
    void increaseWrongOtpCount() override;
    // False, after telling the customer, once the resend requests of the run pass the limit.
    bool increaseResendOtpCount();

    // The screen's "Tiếp tục": runs the confirmation of the screen's mode ("OTP_STEP_ONE" or
    // "OTP_STEP_FOUR") without waiting for it; any other mode does nothing.
    Q_INVOKABLE void confirm(const QString &otpType);

    // The screen's "Gửi lại mã OTP" once its countdown took the press: asks for a new code of the
    // screen's mode without waiting for it; any other mode does nothing. Both modes count
    // against the one resend limit of the run.
    Q_INVOKABLE void resend(const QString &otpType);
    // Ask the service for a new code of step one or of the final step, or close the OTP screen once
    // the resend requests of the run pass the limit.
    QCoro::Task<> resendStepOneOtp();
    QCoro::Task<> resendFinalOtp();

    QCoro::Task<> stepOneConfirmOTP();
    // The final confirmation of the application, with the session obtained in step one.
    QCoro::Task<> stepFourConfirmOTP();

Q_SIGNALS:
    // The held code was emptied: the customer starts again at the first box.
    void otpCleared();

private:
    bool isBox(int box) const { return box >= 0 && box < otpLength; }
    // The purpose of the screen's mode `otpType`; none for any other text.
    OtpPurpose *purposeOf(const QString &otpType) const;
    QCoro::Task<> confirmFor(OtpPurpose &purpose);
    QCoro::Task<> resendFor(OtpPurpose &purpose);

    Dependencies m_deps;
    qint64 m_wrongOtpCount = 0;
    qint64 m_resendOtpCount = 0;
    bool m_isLoading = false;
    QStringList m_digits = QStringList(otpLength, QString());
};

} // namespace ekyc
