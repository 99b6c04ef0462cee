#include "apis/models/json_codec.h"
#include "apis/models/request/four_point_one_request_model.h"
#include "apis/models/request/four_point_two_request_model.h"
#include "apis/models/request/search_special_account_request_model.h"
#include "apis/models/request/select_special_account_request_model.h"
#include "apis/models/request/step_four_otp_confirm_request_model.h"
#include "apis/models/request/step_one_confirm_otp_request_model.h"
#include "apis/models/request/step_one_request_model.h"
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

#include <QTest>

#include <string>

using namespace ekyc;

// A model decoded from a message in which every key holds a value no other key holds must write
// each value back under the key it came from. A key read into another key's member, two keys
// sharing one member, or values taken by member order instead of by key all fail here.
namespace {

struct Model {
    const char *name;
    wire::Json (*defaults)();
    wire::Json (*reencoded)(const wire::Json &);
};

template <typename M> Model model(const char *name)
{
    return {name, [] { return M{}.toJson(); }, [](const wire::Json &json) { return M::fromJson(json).toJson(); }};
}

// Lists are left as the defaults have them, empty; the models of their items have rows of
// their own.
const Model models[] = {
    model<StepOneRequestModel>("StepOneRequestModel"),
    model<StepOneConfirmOTPRequestModel>("StepOneConfirmOTPRequestModel"),
    model<SearchSpecialAccountRequestModel>("SearchSpecialAccountRequestModel"),
    model<SelectSpecialAccountRequestModel>("SelectSpecialAccountRequestModel"),
    model<FourPointOneRequestModel>("FourPointOneRequestModel"),
    model<FourPointTwoRequestModel>("FourPointTwoRequestModel"),
    model<StepFourOTPConfirmRequestModel>("StepFourOTPConfirmRequestModel"),
    model<BaseResponseModel>("BaseResponseModel"),
    model<StepOneResponseModel>("StepOneResponseModel"),
    model<StepOneConfirmOTPResponseModel>("StepOneConfirmOTPResponseModel"),
    model<SearchSpecialAccountResponseModel>("SearchSpecialAccountResponseModel"),
    model<SearchSpecialAccountResponseModel::DataItem>("SearchSpecialAccountResponseModel::DataItem"),
    model<SelectAccountResponseModel>("SelectAccountResponseModel"),
    model<StepTwoUnSelectSpecialAccountResponseModal>("StepTwoUnSelectSpecialAccountResponseModal"),
    model<CaptureFrontResponseModel>("CaptureFrontResponseModel"),
    model<CaptureBackResponseModel>("CaptureBackResponseModel"),
    model<CaptureLivenessResponseModel>("CaptureLivenessResponseModel"),
    model<CardInfoResponseModel>("CardInfoResponseModel"),
    model<EKycCard>("EKycCard"),
    model<DescriptionNew>("DescriptionNew"),
    model<DAOResponseModel>("DAOResponseModel"),
    model<FinishResponseModel>("FinishResponseModel"),
    model<LeadInfoResponseModel>("LeadInfoResponseModel"),
    model<LeadInfoResponseModel41>("LeadInfoResponseModel41"),
    model<ProvinceResponseModel>("ProvinceResponseModel"),
    model<ProvinceInfos>("ProvinceInfos"),
    model<DistrictsInfos>("DistrictsInfos"),
    model<WardsInfos>("WardsInfos"),
    model<BranchInfos>("BranchInfos"),
};

// Numbers every key of the message, nested objects' included, and returns the last number.
// Texts and numbers take their key's number; a flag takes one bit of it, so that over one round
// per bit any two flags differ at least once.
int fill(wire::Json &object, int bit, int counter = 0)
{
    for (auto &&item : object.items()) {
        wire::Json &value = item.value();
        ++counter;
        if (value.is_object())
            counter = fill(value, bit, counter);
        else if (value.is_string())
            value = "v" + std::to_string(counter);
        else if (value.is_number_integer())
            value = counter;
        else if (value.is_number_float())
            value = counter + 0.5;
        else if (value.is_boolean())
            value = ((counter >> bit) & 1) == 1;
    }
    return counter;
}

} // namespace

class WireRoundTripTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyValueComesBackUnderItsKey_data()
    {
        QTest::addColumn<int>("index");
        for (int index = 0; index < int(std::size(models)); ++index)
            QTest::newRow(models[index].name) << index;
    }

    void everyValueComesBackUnderItsKey()
    {
        QFETCH(int, index);
        const Model &tested = models[index];
        const wire::Json defaults = tested.defaults();
        wire::Json counted = defaults;
        const int keys = fill(counted, 0);
        QVERIFY2(keys > 0, "the model writes no key");
        for (int bit = 0; (1 << bit) <= keys; ++bit) {
            wire::Json message = defaults;
            fill(message, bit);
            const wire::Json back = tested.reencoded(message);
            QVERIFY2(back == message,
                     qPrintable(QStringLiteral("sent %1, got back %2")
                                    .arg(QString::fromStdString(message.dump()), QString::fromStdString(back.dump()))));
        }
    }
};

QTEST_GUILESS_MAIN(WireRoundTripTest)
#include "tst_wire_round_trip.moc"
