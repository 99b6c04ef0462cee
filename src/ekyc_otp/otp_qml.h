#pragma once

#include "ekyc_otp/ekyc_otp_notifier.h"
#include "ekyc_otp/otp_countdown.h"
#include "shell/module_qml.h"

#include <QColor>
#include <QQmlParserStatus>

namespace ekyc {

struct EKycOTPNotifierForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::EKycOTPNotifier)
    QML_NAMED_ELEMENT(EKycOTPNotifier)
    QML_SINGLETON
public:
    static EKycOTPNotifier *create(QQmlEngine *engine, QJSEngine *)
    {
        return fromModule<&EKycModule::otpNotifier>(engine);
    }
};

// The countdown as the OTP screen declares it: it runs on the module's clock from the moment
// the screen is built.
class EKycOtpCountdown : public ekyc::OtpCountdown, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_NAMED_ELEMENT(EKycOtpCountdown)
public:
    using OtpCountdown::OtpCountdown;

    void classBegin() override {}
    void componentComplete() override { start(moduleOf(qmlEngine(this)).timers()); }
};

// The OTP screen's window on its rules. Stateless.
class EKycOtpKit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int boxCount READ boxCount CONSTANT)

public:
    using QObject::QObject;

    int boxCount() const;
    Q_INVOKABLE int focusAfterChange(int box, const QString &content) const;
    Q_INVOKABLE QString explanation(const QString &leadCode, const QString &phoneT24) const;
    Q_INVOKABLE QColor resendColor(bool isResendEnabled) const;
};

} // namespace ekyc
