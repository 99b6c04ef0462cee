#include "apis/step_one_api.h"

#include "apis/endpoint_call.h"
#include "apis/models/request/step_one_confirm_otp_request_model.h"
#include "ekyc/module_settings.h"

namespace ekyc {

namespace {
const QString registerPath = QStringLiteral("user-api/lead-auth/public/api/register");
const QString updatePhonePath = QStringLiteral("user-api/lead-auth/public/api/update-phone");
// The service publishes this one with a leading "/"; it is appended like every other path.
const QString confirmOtpPath = QStringLiteral("/user-api/lead-auth/public/api/confirmOTP");
} // namespace

StepOneApi::StepOneApi(ApiHelper &api, const ModuleSettings &settings) : m_api(api), m_settings(settings) {}

StepOneRequestModel StepOneApi::requestModel(QString phone, QString pid) const
{
    return {std::move(phone), std::move(pid), clientIdentifier(m_settings.platform), m_settings.partnerKey};
}

QCoro::Task<StepOneResponseModel> StepOneApi::stepOneSubmit(QString phone, QString pid)
{
    return postForModel<StepOneResponseModel>(m_api, registerPath,
                                              wire::encode(requestModel(std::move(phone), std::move(pid)).toJson()));
}

QCoro::Task<StepOneResponseModel> StepOneApi::stepOneSubmitChangePhoneNumber(QString phone, QString pid)
{
    return postForModel<StepOneResponseModel>(m_api, updatePhonePath,
                                              wire::encode(requestModel(std::move(phone), std::move(pid)).toJson()));
}

QCoro::Task<StepOneConfirmOTPResponseModel> StepOneApi::stepOneConfirmOtp(QString phone, QString pid,
                                                                          QString sessionToConfirmed, QString otp)
{
    const StepOneConfirmOTPRequestModel request{
        std::move(phone), std::move(pid),       clientIdentifier(m_settings.platform), std::move(sessionToConfirmed),
        std::move(otp),   m_settings.partnerKey};
    return postForModel<StepOneConfirmOTPResponseModel>(m_api, confirmOtpPath, wire::encode(request.toJson()));
}

} // namespace ekyc
