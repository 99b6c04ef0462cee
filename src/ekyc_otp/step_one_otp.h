#pragma once

#include "apis/models/response/step_one_confirm_otp_response_model.h"
#include "ekyc_otp/otp_purpose.h"

namespace ekyc {

class StepOneApi;
class OnboardingSession;
class KeyValueStore;
class Navigator;
class DialogService;
class ToastHelper;

// The OTP of step one: it verifies the phone number of the session, stores the token it earns
// and resumes the application where the service says it stopped.
class StepOneOtp : public OtpPurpose {
public:
    struct Dependencies {
        StepOneApi &api;
        const OnboardingSession &session;
        KeyValueStore &store;
        Navigator &navigator;
        DialogService &dialogs;
        ToastHelper &toasts;
    };

    explicit StepOneOtp(Dependencies dependencies) : m_deps(dependencies) {}

    QCoro::Task<> confirm(const QString &otp, OtpEntry &entry) override;
    // Registers the numbers again so that the service sends a new code.
    QCoro::Task<> resend() override;

private:
    void onAnswer(const StepOneConfirmOTPResponseModel &answer, OtpEntry &entry);
    void resumeWithToken(const StepOneConfirmOTPResponseModel::Data &data);
    void showExistingAccountDialog();
    void showServiceMessageDialog(const QString &message);

    Dependencies m_deps;
};

} // namespace ekyc
