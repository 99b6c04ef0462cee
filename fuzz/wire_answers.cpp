// Every answer model decodes the same bytes as the app receives them. An answer either decodes or
// is refused with DecodeError; nothing else may escape. What decodes must survive being written
// and read again unchanged: a field that reads back other than it was written loses the customer's
// data between two screens.

#include "apis/models/response/base_response_model.h"
#include "apis/models/response/capture_back_response_model.h"
#include "apis/models/response/capture_front_response_model.h"
#include "apis/models/response/capture_liveness_response_model.h"
#include "apis/models/response/card_info_response_model.h"
#include "apis/models/response/dao_response_model.h"
#include "apis/models/response/finish_response_model.h"
#include "apis/models/response/lead_info_response_model.h"
#include "apis/models/response/lead_info_response_model_41.h"
#include "apis/models/response/province_response_model.h"
#include "apis/models/response/search_special_account_response_model.h"
#include "apis/models/response/select_account_response_model.h"
#include "apis/models/response/step_one_confirm_otp_response_model.h"
#include "apis/models/response/step_one_response_model.h"
#include "apis/models/response/step_two_un_select_special_account_response_modal.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace ekyc;

namespace {

template <typename Model> void decodeAnswer(const QByteArray &body)
{
    QByteArray written;
    try {
        written = wire::encode(Model::fromJson(wire::parseObject(body)).toJson());
    } catch (const DecodeError &) {
        return;
    }
    const QByteArray rewritten = wire::encode(Model::fromJson(wire::parseObject(written)).toJson());
    if (rewritten != written) {
        std::fprintf(stderr, "written:   %s\nread back: %s\n", written.constData(), rewritten.constData());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    decodeAnswer<BaseResponseModel>(body);
    decodeAnswer<StepOneResponseModel>(body);
    decodeAnswer<StepOneConfirmOTPResponseModel>(body);
    decodeAnswer<SearchSpecialAccountResponseModel>(body);
    decodeAnswer<SelectAccountResponseModel>(body);
    decodeAnswer<StepTwoUnSelectSpecialAccountResponseModal>(body);
    decodeAnswer<CaptureFrontResponseModel>(body);
    decodeAnswer<CaptureBackResponseModel>(body);
    decodeAnswer<CaptureLivenessResponseModel>(body);
    decodeAnswer<LeadInfoResponseModel41>(body);
    decodeAnswer<LeadInfoResponseModel>(body);
    decodeAnswer<ProvinceResponseModel>(body);
    decodeAnswer<CardInfoResponseModel>(body);
    decodeAnswer<DAOResponseModel>(body);
    decodeAnswer<FinishResponseModel>(body);
    return 0;
}
