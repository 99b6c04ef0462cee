#pragma once

#include "ekyc_otp/otp_purpose.h"

namespace ekyc {

class StepFourApi;
class OnboardingSession;
class Navigator;

// The OTP of the final step: it confirms the whole application, with the session obtained in
// step one, and opens the success screen.
class FinalStepOtp : public OtpPurpose {
public:
    struct Dependencies {
        StepFourApi &api;
        const OnboardingSession &session;
        Navigator &navigator;
    };

    explicit FinalStepOtp(Dependencies dependencies) : m_deps(dependencies) {}

    QCoro::Task<> confirm(const QString &otp, OtpEntry &entry) override;
    // Asks for a new final OTP.
    QCoro::Task<> resend() override;

private:
    Dependencies m_deps;
};

} // namespace ekyc
