#pragma once

#include "apis/models/request/search_special_account_request_model.h"
#include "apis/models/response/search_special_account_response_model.h"
#include "apis/models/response/select_account_response_model.h"
#include "apis/models/response/step_two_un_select_special_account_response_modal.h"

#include <QString>

#include <QCoroTask>

namespace ekyc {

class ApiHelper;

// Choice of the account number: reserve one, search special numbers, or decline them. Each
// operation fails with ApiError as postForModel() describes; the objects given must outlive
// the tasks.
class StepTwoApi {
public:
    explicit StepTwoApi(ApiHelper &api);

    QCoro::Task<SelectAccountResponseModel> selectSpecialAccount(QString accountNumber, bool isPhone);
    // The search is never for the phone number: "isPhone" is sent false whatever the request holds.
    QCoro::Task<SearchSpecialAccountResponseModel> searchSpecialAccount(SearchSpecialAccountRequestModel request);
    QCoro::Task<StepTwoUnSelectSpecialAccountResponseModal> uselectedSpecialAccount();

private:
    ApiHelper &m_api;
};

} // namespace ekyc
