#pragma once

#include "apis/models/request/four_point_one_request_model.h"
#include "apis/models/request/four_point_two_request_model.h"
#include "apis/models/response/base_response_model.h"
#include "apis/models/response/card_info_response_model.h"
#include "apis/models/response/dao_response_model.h"
#include "apis/models/response/finish_response_model.h"
#include "apis/models/response/lead_info_response_model.h"
#include "apis/models/response/lead_info_response_model_41.h"
#include "apis/models/response/province_response_model.h"

#include <QString>

#include <QCoroTask>

namespace ekyc {

class ApiHelper;

// Account details, card and contract: the lead as steps one to three left it, the places of the
// pickers, the card offer, the introducer lookup, the two forms and the final OTP. Each
// operation fails with ApiError as answerOf() describes; a "FAIL" answer is returned. The objects
// given must outlive the tasks.
class StepFourApi {
public:
    explicit StepFourApi(ApiHelper &api);

    QCoro::Task<LeadInfoResponseModel41> getLeadInfo41();
    QCoro::Task<LeadInfoResponseModel> getLeadInfo42();
    // Places for the address pickers.
    QCoro::Task<ProvinceResponseModel> getProvinceNotHasBranch();
    // Places with the bank's branches, for the branch picker.
    QCoro::Task<ProvinceResponseModel> getProvinceHasBranch();
    QCoro::Task<CardInfoResponseModel> getListCards();
    // The code goes into the query percent-encoded, so whatever was typed stays one value.
    QCoro::Task<DAOResponseModel> getDAO(QString daoNumber);
    QCoro::Task<BaseResponseModel> submitFourPointOne(FourPointOneRequestModel request);
    QCoro::Task<BaseResponseModel> submitFourPointTwo(FourPointTwoRequestModel request);
    // Asks the service to send the final OTP; the request has no body.
    QCoro::Task<BaseResponseModel> registerOTPFinalStep();
    QCoro::Task<FinishResponseModel> stepFourConfirmOtp(QString sessionToConfirmed, QString otp);

private:
    ApiHelper &m_api;
};

} // namespace ekyc
