#pragma once

#include <QString>

#include <optional>

namespace ekyc {

// Who is onboarding: the phone and ID numbers that step one registered and the session that its
// answer opened, which both OTP confirmations send. Step one writes it; the OTP purposes and
// later steps read it.
class OnboardingSession {
public:
    const QString &phoneNumber() const { return m_phoneNumber; }
    const QString &idNumber() const { return m_idNumber; }
    // Set by the register answer that led on; reading it before is a programming error and throws
    // std::logic_error.
    const QString &sessionToConfirmed() const;

    void setPhoneNumber(const QString &phoneNumber) { m_phoneNumber = phoneNumber; }
    void setIdNumber(const QString &idNumber) { m_idNumber = idNumber; }
    void setSessionToConfirmed(const QString &sessionToConfirmed) { m_sessionToConfirmed = sessionToConfirmed; }

private:
    QString m_phoneNumber;
    QString m_idNumber;
    std::optional<QString> m_sessionToConfirmed;
};

} // namespace ekyc
