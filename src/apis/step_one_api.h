#pragma once

#include "apis/models/request/step_one_request_model.h"
#include "apis/models/response/step_one_confirm_otp_response_model.h"
#include "apis/models/response/step_one_response_model.h"

#include <QString>

#include <QCoroTask>

namespace ekyc {

class ApiHelper;
struct ModuleSettings;

// Registration of the phone number and identity document, and its confirmation by OTP. Each
// operation fails with ApiError as postForModel() describes; the objects given must outlive
// the tasks.
class StepOneApi {
public:
    StepOneApi(ApiHelper &api, const ModuleSettings &settings);

    QCoro::Task<StepOneResponseModel> stepOneSubmit(QString phone, QString pid);
    QCoro::Task<StepOneResponseModel> stepOneSubmitChangePhoneNumber(QString phone, QString pid);
    QCoro::Task<StepOneConfirmOTPResponseModel> stepOneConfirmOtp(QString phone, QString pid,
                                                                  QString sessionToConfirmed, QString otp);

private:
    StepOneRequestModel requestModel(QString phone, QString pid) const;

    ApiHelper &m_api;
    const ModuleSettings &m_settings;
};

} // namespace ekyc
