#include "apis/step_four_api.h"

#include "apis/endpoint_call.h"
#include "apis/models/request/step_four_otp_confirm_request_model.h"

#include <QUrl>

namespace ekyc {

namespace {
const QString leadInfo41Path = QStringLiteral("user-api/lead-auth/private/api/get-lead");
const QString leadInfo42Path = QStringLiteral("user-api/lead-auth/private/api/leadInfo");
const QString placesPath = QStringLiteral("user-api/static/province/find-all?hasBranch=false");
const QString placesWithBranchesPath = QStringLiteral("user-api/static/province/find-all?hasBranch=true");
const QString cardsPath = QStringLiteral("user-api/lead-auth/private/api/cardInfo");
const QString daoPath = QStringLiteral("user-api/lead-auth/private/api/daoInfo?daoNumber=");
const QString fourPointOnePath = QStringLiteral("user-api/lead-auth/private/api/additional/information");
const QString fourPointTwoPath = QStringLiteral("user-api/lead-auth/private/api/stepFourSubmit");
const QString registerOtpPath = QStringLiteral("user-api/lead-auth/private/api/registerOTP");
// The service publishes this one with a leading "/"; it is appended like every other path.
const QString confirmOtpPath = QStringLiteral("/user-api/lead-auth/private/api/confirmOTP");

} // namespace

StepFourApi::StepFourApi(ApiHelper &api) : m_api(api) {}

QCoro::Task<LeadInfoResponseModel41> StepFourApi::getLeadInfo41()
{
    return getForModel<LeadInfoResponseModel41>(m_api, m_api.get(leadInfo41Path));
}

QCoro::Task<LeadInfoResponseModel> StepFourApi::getLeadInfo42()
{
    return getForModel<LeadInfoResponseModel>(m_api, m_api.get(leadInfo42Path));
}

QCoro::Task<ProvinceResponseModel> StepFourApi::getProvinceNotHasBranch()
{
    // The place lists are too large for the diagnostic log.
    return getForModel<ProvinceResponseModel>(m_api, m_api.getNoLog(placesPath));
}

QCoro::Task<ProvinceResponseModel> StepFourApi::getProvinceHasBranch()
{
    return getForModel<ProvinceResponseModel>(m_api, m_api.getNoLog(placesWithBranchesPath));
}

QCoro::Task<CardInfoResponseModel> StepFourApi::getListCards()
{
    return getForModel<CardInfoResponseModel>(m_api, m_api.get(cardsPath));
}

QCoro::Task<DAOResponseModel> StepFourApi::getDAO(QString daoNumber)
{
    // Typed freely: a "&" or "#" sent as it is would end the value and change the request.
    const QString code = QString::fromLatin1(QUrl::toPercentEncoding(daoNumber));
    return getForModel<DAOResponseModel>(m_api, m_api.get(daoPath + code));
}

QCoro::Task<BaseResponseModel> StepFourApi::submitFourPointOne(FourPointOneRequestModel request)
{
    return postForModel<BaseResponseModel>(m_api, fourPointOnePath, wire::encode(request.toJson()));
}

QCoro::Task<BaseResponseModel> StepFourApi::submitFourPointTwo(FourPointTwoRequestModel request)
{
    return postForModel<BaseResponseModel>(m_api, fourPointTwoPath, wire::encode(request.toJson()));
}

QCoro::Task<BaseResponseModel> StepFourApi::registerOTPFinalStep()
{
    return postForModel<BaseResponseModel>(m_api, registerOtpPath, std::nullopt);
}

QCoro::Task<FinishResponseModel> StepFourApi::stepFourConfirmOtp(QString sessionToConfirmed, QString otp)
{
    const StepFourOTPConfirmRequestModel request{std::move(sessionToConfirmed), std::move(otp)};
    return postForModel<FinishResponseModel>(m_api, confirmOtpPath, wire::encode(request.toJson()));
}

} // namespace ekyc
