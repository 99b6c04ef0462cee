#include "apis/api_error.h"
#include "apis/models/json_codec.h"
#include "apis/models/request/search_special_account_request_model.h"
#include "apis/models/request/select_special_account_request_model.h"
#include "apis/models/request/step_one_confirm_otp_request_model.h"
#include "apis/models/request/step_one_request_model.h"
#include "apis/models/response/base_response_model.h"
#include "apis/models/response/search_special_account_response_model.h"
#include "apis/models/response/select_account_response_model.h"
#include "apis/models/response/step_one_confirm_otp_response_model.h"
#include "apis/models/response/step_one_response_model.h"
#include "apis/models/response/step_two_un_select_special_account_response_modal.h"

#include <QHash>
#include <QTest>

#include <functional>

namespace {
// Decodes with the model's rules and encodes again, so one text shows every field's value.
template <typename Model> QByteArray roundTrip(const wire::Json &json)
{
    return wire::encode(Model::fromJson(json).toJson());
}

const QHash<QString, std::function<QByteArray(const wire::Json &)>> models{
    {"BaseResponseModel", roundTrip<BaseResponseModel>},
    {"StepOneResponseModel", roundTrip<StepOneResponseModel>},
    {"StepOneConfirmOTPResponseModel", roundTrip<StepOneConfirmOTPResponseModel>},
    {"SelectAccountResponseModel", roundTrip<SelectAccountResponseModel>},
    {"SearchSpecialAccountResponseModel", roundTrip<SearchSpecialAccountResponseModel>},
    {"StepTwoUnSelectSpecialAccountResponseModal", roundTrip<StepTwoUnSelectSpecialAccountResponseModal>},
    {"StepOneRequestModel", roundTrip<StepOneRequestModel>},
    {"StepOneConfirmOTPRequestModel", roundTrip<StepOneConfirmOTPRequestModel>},
    {"SelectSpecialAccountRequestModel", roundTrip<SelectSpecialAccountRequestModel>},
    {"SearchSpecialAccountRequestModel", roundTrip<SearchSpecialAccountRequestModel>},
};

const QByteArray emptyEnvelope = R"("status":"","code":"","message":"","path":"","requestId":"")";
const QByteArray fullEnvelope =
    R"("status":"SUCCESS","code":"LEAD-01","message":"Thành công","path":"/api/x","requestId":"r-1")";
const QByteArray stepOneDataDefaults =
    R"({"jwt":"","sessionToConfirmed":"","phoneInput":"","phoneDB":"","phoneT24":"","lastStep":"","type":"","showData":false})";
const QByteArray confirmDataDefaults =
    R"({"id":0,"jwt":"","sessionToConfirmed":"","phoneInput":"","phoneDB":"","phoneT24":"","lastStep":"","type":"","showData":false})";
const QByteArray selectDataDefaults =
    R"({"id":0,"accountNumber":"","status":"","createdDate":"","updatedDate":"","alCode":""})";

QByteArray searchData(const QByteArray &vip5)
{
    return R"({"vip3":[],"vip4":[],"vip5":)" + vip5 +
           R"(,"vip6":[],"vip7":[],"vip8":[],"vip9":[],"vip10":[],"vip11":[],"vip12":[]})";
}
} // namespace

class WireModelsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decoding_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("decodes");
        // Decodes: the message encoded again. Fails: the key the error must name.
        QTest::addColumn<QByteArray>("expected");

        const auto decodes = [](const char *name, const char *model, const QByteArray &input,
                                const QByteArray &expected) {
            QTest::newRow(name) << QString::fromLatin1(model) << input << true << expected;
        };
        const auto fails = [](const char *name, const char *model, const QByteArray &input, const char *key) {
            QTest::newRow(name) << QString::fromLatin1(model) << input << false << QByteArray(key);
        };

        decodes("envelope: all present", "BaseResponseModel", "{" + fullEnvelope + "}", "{" + fullEnvelope + "}");
        decodes("envelope: absent and null are empty", "BaseResponseModel", R"({"status":null,"other":1})",
                "{" + emptyEnvelope + "}");
        fails("envelope: status of another type", "BaseResponseModel", R"({"status":1})", "status");

        const QByteArray stepOneData =
            R"({"jwt":"j","sessionToConfirmed":"s","phoneInput":"0912345678","phoneDB":"0987654321","phoneT24":"0911111111","lastStep":"3-1","type":"SPECIAL","showData":true})";
        const QByteArray stepOneHead = R"("status":"SUCCESS","code":"LEAD-02","message":"Đã tồn tại")";
        decodes("register: all present", "StepOneResponseModel", "{" + stepOneHead + R"(,"data":)" + stepOneData + "}",
                "{" + stepOneHead + R"(,"data":)" + stepOneData + "}");
        decodes("register: data {} has every default", "StepOneResponseModel", "{" + stepOneHead + R"(,"data":{}})",
                "{" + stepOneHead + R"(,"data":)" + stepOneDataDefaults + "}");
        decodes("register: null data fields are defaults", "StepOneResponseModel",
                "{" + stepOneHead + R"(,"data":{"jwt":null,"showData":null}})",
                "{" + stepOneHead + R"(,"data":)" + stepOneDataDefaults + "}");
        fails("register: without data", "StepOneResponseModel", "{" + stepOneHead + "}", "data");
        fails("register: null data", "StepOneResponseModel", "{" + stepOneHead + R"(,"data":null})", "data");
        fails("register: data not an object", "StepOneResponseModel", "{" + stepOneHead + R"(,"data":[]})", "data");
        fails("register: without status", "StepOneResponseModel", R"({"code":"LEAD-01","message":"","data":{}})",
              "status");
        fails("register: without code", "StepOneResponseModel", R"({"status":"FAIL","message":"","data":{}})", "code");
        fails("register: null message", "StepOneResponseModel",
              R"({"status":"FAIL","code":"LEAD-01","message":null,"data":{}})", "message");
        fails("register: showData as text", "StepOneResponseModel",
              "{" + stepOneHead + R"(,"data":{"showData":"true"}})", "showData");
        fails("register: jwt as number", "StepOneResponseModel", "{" + stepOneHead + R"(,"data":{"jwt":5}})", "jwt");

        decodes("confirmOTP: without data", "StepOneConfirmOTPResponseModel", R"({"status":"SUCCESS"})",
                R"({"status":"SUCCESS","code":"","message":"","path":"","requestId":"","data":)" + confirmDataDefaults +
                    "}");
        decodes(
            "confirmOTP: token and resume step", "StepOneConfirmOTPResponseModel",
            R"({"code":"LEAD-03","data":{"id":42,"jwt":"t.o.k","lastStep":"4-1","type":"NORMAL"}})",
            R"({"status":"","code":"LEAD-03","message":"","path":"","requestId":"","data":{"id":42,"jwt":"t.o.k","sessionToConfirmed":"","phoneInput":"","phoneDB":"","phoneT24":"","lastStep":"4-1","type":"NORMAL","showData":false}})");
        fails("confirmOTP: id not an integer", "StepOneConfirmOTPResponseModel", R"({"data":{"id":1.5}})", "id");
        fails("confirmOTP: id as text", "StepOneConfirmOTPResponseModel", R"({"data":{"id":"42"}})", "id");

        decodes("select: without data", "SelectAccountResponseModel", "{" + fullEnvelope + "}",
                "{" + fullEnvelope + R"(,"data":)" + selectDataDefaults + "}");
        decodes("select: null data", "SelectAccountResponseModel", R"({"data":null})",
                "{" + emptyEnvelope + R"(,"data":)" + selectDataDefaults + "}");
        fails("select: data status of another type", "SelectAccountResponseModel", R"({"data":{"status":true}})",
              "status");

        const QByteArray item1 =
            R"({"account":"12345","onlineFeeAmount":"1 000 000","offlineFeeAmount":"2 000 000","feeCurrency":"VND","vatAmount":10.5,"vipCode":"V5"})";
        const QByteArray item2In = R"({"account":"54321","vatAmount":100})";
        const QByteArray item2Out =
            R"({"account":"54321","onlineFeeAmount":"","offlineFeeAmount":"","feeCurrency":"","vatAmount":100.0,"vipCode":""})";
        decodes("search: only vip5, in order", "SearchSpecialAccountResponseModel",
                "{" + fullEnvelope + R"(,"data":{"vip5":[)" + item1 + "," + item2In + "]}}",
                "{" + fullEnvelope + R"(,"data":)" + searchData("[" + item1 + "," + item2Out + "]") + "}");
        decodes("search: without data, null list", "SearchSpecialAccountResponseModel", "{" + fullEnvelope + "}",
                "{" + fullEnvelope + R"(,"data":)" + searchData("[]") + "}");
        decodes("search: null list is empty", "SearchSpecialAccountResponseModel",
                "{" + fullEnvelope + R"(,"data":{"vip5":null}})",
                "{" + fullEnvelope + R"(,"data":)" + searchData("[]") + "}");
        fails("search: without path", "SearchSpecialAccountResponseModel",
              R"({"status":"SUCCESS","code":"","message":"","requestId":"r"})", "path");
        fails("search: without requestId", "SearchSpecialAccountResponseModel",
              R"({"status":"SUCCESS","code":"","message":"","path":"/p"})", "requestId");
        fails("search: list not a list", "SearchSpecialAccountResponseModel",
              "{" + fullEnvelope + R"(,"data":{"vip5":{}}})", "vip5");
        fails("search: list item not an object", "SearchSpecialAccountResponseModel",
              "{" + fullEnvelope + R"(,"data":{"vip7":["12345"]}})", "vip7");
        fails("search: vatAmount as text", "SearchSpecialAccountResponseModel",
              "{" + fullEnvelope + R"(,"data":{"vip5":[{"vatAmount":"10"}]}})", "vatAmount");

        decodes("un-select: envelope only", "StepTwoUnSelectSpecialAccountResponseModal",
                R"({"status":"SUCCESS","data":{"x":1}})",
                R"({"status":"SUCCESS","code":"","message":"","path":"","requestId":""})");

        decodes("register request", "StepOneRequestModel",
                R"({"phone":"0912345678","pid":"012345678901","channel":"MOBILE_KMW/ios","partnerCode":"K"})",
                R"({"phone":"0912345678","pid":"012345678901","channel":"MOBILE_KMW/ios","partnerCode":"K"})");
        fails("register request without partnerCode", "StepOneRequestModel",
              R"({"phone":"0912345678","pid":"012345678901","channel":"MOBILE_KMW/ios"})", "partnerCode");
        decodes("confirmOTP request keeps its key order", "StepOneConfirmOTPRequestModel",
                R"({"otp":"123456","phone":"1","pid":"2","partnerCode":"K","channel":"c","sessionToConfirmed":"s"})",
                R"({"phone":"1","pid":"2","channel":"c","sessionToConfirmed":"s","otp":"123456","partnerCode":"K"})");
        fails("select request isPhone as text", "SelectSpecialAccountRequestModel",
              R"({"accountNumber":"1","isPhone":"false"})", "isPhone");
        decodes("search request", "SearchSpecialAccountRequestModel", R"({"range":"R5","suffix":"","isPhone":false})",
                R"({"range":"R5","suffix":"","isPhone":false})");
    }

    void decoding()
    {
        QFETCH(QString, model);
        QFETCH(QByteArray, input);
        QFETCH(bool, decodes);
        QFETCH(QByteArray, expected);
        const auto decoder = models.value(model);
        QVERIFY2(decoder, qPrintable(model));
        const wire::Json json = wire::parseObject(input);
        if (decodes) {
            QCOMPARE(QString::fromUtf8(decoder(json)), QString::fromUtf8(expected));
            return;
        }
        try {
            decoder(json);
            QFAIL("decoded a message that must not decode");
        } catch (const DecodeError &error) {
            QVERIFY2(error.message().contains(u'"' + QString::fromLatin1(expected) + u'"'),
                     qPrintable(error.message()));
        }
    }

    void searchListsByLength()
    {
        wire::Json data = wire::Json::object();
        for (int length = 3; length <= 12; ++length)
            data["vip" + std::to_string(length)] = wire::Json::array({{{"account", std::to_string(length)}}});
        const auto lists = SearchSpecialAccountResponseModel::Data::fromJson(data);
        for (int length = 3; length <= 12; ++length) {
            QCOMPARE(lists.list(length).size(), 1);
            QCOMPARE(lists.list(length).first().account, QString::number(length));
        }
        QVERIFY(lists.list(2).isEmpty());
        QVERIFY(lists.list(13).isEmpty());
    }
};

QTEST_GUILESS_MAIN(WireModelsTest)
#include "tst_wire_models.moc"
