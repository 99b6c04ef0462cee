#include "apis/step_two_api.h"

#include "apis/endpoint_call.h"
#include "apis/models/request/select_special_account_request_model.h"

namespace ekyc {

namespace {
const QString selectPath = QStringLiteral("user-api/lead-auth/private/api/select/special-account");
const QString searchPath = QStringLiteral("user-api/lead-auth/private/api/search/special-account");
const QString unSelectPath = QStringLiteral("user-api/lead-auth/private/api/un-selected/special-account");
} // namespace

StepTwoApi::StepTwoApi(ApiHelper &api) : m_api(api) {}

QCoro::Task<SelectAccountResponseModel> StepTwoApi::selectSpecialAccount(QString accountNumber, bool isPhone)
{
    const SelectSpecialAccountRequestModel request{std::move(accountNumber), isPhone};
    return postForModel<SelectAccountResponseModel>(m_api, selectPath, wire::encode(request.toJson()));
}

QCoro::Task<SearchSpecialAccountResponseModel>
StepTwoApi::searchSpecialAccount(SearchSpecialAccountRequestModel request)
{
    request.isPhone = false;
    return postForModel<SearchSpecialAccountResponseModel>(m_api, searchPath, wire::encode(request.toJson()));
}

QCoro::Task<StepTwoUnSelectSpecialAccountResponseModal> StepTwoApi::uselectedSpecialAccount()
{
    return postForModel<StepTwoUnSelectSpecialAccountResponseModal>(m_api, unSelectPath, std::nullopt);
}

} // namespace ekyc
