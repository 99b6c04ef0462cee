#pragma once

#include <QCoroTask>
#include <QString>

namespace ekyc {

// What a purpose may do to the code the customer is entering.
class OtpEntry {
public:
    // Empties every box; the screen then puts the focus on the first one.
    virtual void clearOtp() = 0;
    // Counts a code the service refused; past the limit the OTP screen closes.
    virtual void increaseWrongOtpCount() = 0;

protected:
    ~OtpEntry() = default;
};

// What one mode of the OTP screen confirms and asks to send again: the registration of step one,
// or the final confirmation of the application. The OTP holder keeps the digits, the busy flag
// and the attempt limits of both.
class OtpPurpose {
public:
    virtual ~OtpPurpose() = default;

    // Sends the complete code `otp` and acts on the answer; a request that fails has told the
    // customer and ends quietly.
    virtual QCoro::Task<> confirm(const QString &otp, OtpEntry &entry) = 0;
    // Asks the service for a new code; a request that fails ends quietly.
    virtual QCoro::Task<> resend() = 0;
};

} // namespace ekyc
