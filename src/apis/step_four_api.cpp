#include "apis/step_four_api.h"

#include "apis/endpoint_call.h"
#include "apis/models/request/step_four_otp_confirm_request_model.h"

#include <QUrl>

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

StepFourApi::StepFourApi(ApiHelper &api, ToastHelper &toasts) : m_api(api), m_toasts(toasts) {}

// As postForModel() does for posts.
template <typename Model> QCoro::Task<Model> StepFourApi::getForModel(QString path, Get get)
{
    const HttpResponse response = co_await (m_api.*get)(std::move(path));
    if (response.statusCode != 200) {
        m_toasts.show(ApiHelper::genericErrorMessage);
        throw ApiError(ApiHelper::genericErrorMessage);
    }
    co_return Model::fromJson(wire::parseObject(response.body));
}

QCoro::Task<LeadInfoResponseModel41> StepFourApi::getLeadInfo41()
{
    return getForModel<LeadInfoResponseModel41>(leadInfo41Path, &ApiHelper::get);
}

QCoro::Task<LeadInfoResponseModel> StepFourApi::getLeadInfo42()
{
    return getForModel<LeadInfoResponseModel>(leadInfo42Path, &ApiHelper::get);
}

QCoro::Task<ProvinceResponseModel> StepFourApi::getProvinceNotHasBranch()
{
    // The place lists are too large for the diagnostic log.
    return getForModel<ProvinceResponseModel>(placesPath, &ApiHelper::getNoLog);
}

QCoro::Task<ProvinceResponseModel> StepFourApi::getProvinceHasBranch()
{
    return getForModel<ProvinceResponseModel>(placesWithBranchesPath, &ApiHelper::getNoLog);
}

QCoro::Task<CardInfoResponseModel> StepFourApi::getListCards()
{
    return getForModel<CardInfoResponseModel>(cardsPath, &ApiHelper::get);
}

QCoro::Task<DAOResponseModel> StepFourApi::getDAO(QString daoNumber)
{
    // Typed freely: a "&" or "#" sent as it is would end the value and change the request.
    return getForModel<DAOResponseModel>(daoPath + QString::fromLatin1(QUrl::toPercentEncoding(daoNumber)),
                                         &ApiHelper::get);
}

QCoro::Task<BaseResponseModel> StepFourApi::submitFourPointOne(FourPointOneRequestModel request)
{
    return postForModel<BaseResponseModel>(m_api, m_toasts, fourPointOnePath, wire::encode(request.toJson()));
}

QCoro::Task<BaseResponseModel> StepFourApi::submitFourPointTwo(FourPointTwoRequestModel request)
{
    return postForModel<BaseResponseModel>(m_api, m_toasts, fourPointTwoPath, wire::encode(request.toJson()));
}

QCoro::Task<BaseResponseModel> StepFourApi::registerOTPFinalStep()
{
    return postForModel<BaseResponseModel>(m_api, m_toasts, registerOtpPath, std::nullopt);
}

QCoro::Task<FinishResponseModel> StepFourApi::stepFourConfirmOtp(QString sessionToConfirmed, QString otp)
{
    const StepFourOTPConfirmRequestModel request{std::move(sessionToConfirmed), std::move(otp)};
    return postForModel<FinishResponseModel>(m_api, m_toasts, confirmOtpPath, wire::encode(request.toJson()));
}
