#include "apis/api_error.h"
#include "apis/models/json_codec.h"
#include "apis/models/request/search_special_account_request_model.h"
#include "apis/models/request/select_special_account_request_model.h"
#include "apis/models/request/step_one_confirm_otp_request_model.h"
#include "apis/models/request/step_one_request_model.h"
#include "apis/models/response/base_response_model.h"
#include "apis/models/response/province_response_model.h"
#include "apis/models/response/search_special_account_response_model.h"
#include "apis/models/response/select_account_response_model.h"
#include "apis/models/response/step_one_confirm_otp_response_model.h"
#include "apis/models/response/step_one_response_model.h"
#include "apis/models/response/step_two_un_select_special_account_response_modal.h"

#include <QHash>
#include <QTest>

#include <functional>

using namespace ekyc;

namespace {
// Decodes with the model's rules and encodes again, so one text shows every field's value.
template <typename Model> QByteArray roundTrip(const wire::Json &json)
{
    return wire::encode(Model::fromJson(json).toJson());
}

const QHash<QString, std::function<QByteArray(const wire::Json &)>> models{
    {"BaseResponseModel", roundTrip<BaseResponseModel>},
    {"StepOneResponseModel", roundTrip<StepOneResponseModel>},
    {"ProvinceResponseModel", roundTrip<ProvinceResponseModel>},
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
        // The province lists are answered with the envelope's first three keys only, written in
        // their order whatever order they came in.
        decodes("provinces: short envelope in its order", "ProvinceResponseModel",
                R"({"data":{},"requestId":"r-1","message":"m","path":"/api/x","status":"SUCCESS"})",
                R"({"status":"SUCCESS","code":"","message":"m","data":{"provinceInfos":[]}})");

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
        fails("confirmOTP: id written as a real number", "StepOneConfirmOTPResponseModel", R"({"data":{"id":1.0}})",
              "id");
        decodes(
            "confirmOTP: id at the top of its range", "StepOneConfirmOTPResponseModel",
            R"({"data":{"id":9223372036854775807}})",
            R"({"status":"","code":"","message":"","path":"","requestId":"","data":{"id":9223372036854775807,"jwt":"","sessionToConfirmed":"","phoneInput":"","phoneDB":"","phoneT24":"","lastStep":"","type":"","showData":false}})");
        decodes(
            "confirmOTP: id at the bottom of its range", "StepOneConfirmOTPResponseModel",
            R"({"data":{"id":-9223372036854775808}})",
            R"({"status":"","code":"","message":"","path":"","requestId":"","data":{"id":-9223372036854775808,"jwt":"","sessionToConfirmed":"","phoneInput":"","phoneDB":"","phoneT24":"","lastStep":"","type":"","showData":false}})");
        fails("confirmOTP: id one past its range", "StepOneConfirmOTPResponseModel",
              R"({"data":{"id":9223372036854775808}})", "id");
        // The largest integer JSON holds unsigned, which a plain read into the field makes -1.
        fails("confirmOTP: id of 2^64 - 1", "StepOneConfirmOTPResponseModel", R"({"data":{"id":18446744073709551615}})",
              "id");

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

    // An integer field takes only integers its type holds; JSON keeps them as signed or unsigned 64-bit values.
    void integersWithinTheirRange_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("accepted");
        const auto row = [](const char *type, const char *value, bool accepted) {
            QTest::addRow("%s %s", type, value) << QString::fromLatin1(type) << QByteArray(value) << accepted;
        };
        for (const char *type : {"int", "quint32", "qint64", "quint64"}) {
            row(type, "0", true);
            row(type, "42", true);
            row(type, "1.0", false);
            row(type, "1.5", false);
            row(type, "1e2", false);
            row(type, "\"7\"", false);
            row(type, "18446744073709551616", false); // past every integer JSON holds: a real number
        }
        row("int", "2147483647", true);
        row("int", "2147483648", false);
        row("int", "-2147483648", true);
        row("int", "-2147483649", false);
        row("quint32", "4294967295", true);
        row("quint32", "4294967296", false);
        row("quint32", "-1", false);
        row("qint64", "9223372036854775807", true);
        row("qint64", "9223372036854775808", false);
        row("qint64", "-9223372036854775808", true);
        row("qint64", "18446744073709551615", false);
        row("quint64", "18446744073709551615", true);
        row("quint64", "-1", false);
    }

    void integersWithinTheirRange()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, value);
        QFETCH(bool, accepted);
        const wire::Json json = wire::Json::parse(value.toStdString());
        // The value read back prints as the text it came from.
        const auto check = [&](auto zero) {
            using T = decltype(zero);
            QCOMPARE(wire::WireType<T>::matches(json), accepted);
            if (accepted)
                QCOMPARE(QByteArray::number(wire::WireType<T>::decode(json, "n")), value);
        };
        if (type == u"int")
            check(int());
        else if (type == u"quint32")
            check(quint32());
        else if (type == u"qint64")
            check(qint64());
        else
            check(quint64());
    }

    // Walking, copying and writing a JSON value recurse once per level of nesting: an answer nested
    // absurdly deep is refused as it is parsed, before anything walks it.
    void nestingIsBounded_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("accepted");
        const auto objects = [](int levels) {
            return QByteArray(R"({"a":)").repeated(levels - 1) + "{}" + QByteArray("}").repeated(levels - 1);
        };
        const auto lists = [](int levels) {
            return "{\"a\":" + QByteArray("[").repeated(levels - 1) + QByteArray("]").repeated(levels - 1) + "}";
        };
        QTest::newRow("objects at the bound") << objects(wire::maxNesting) << true;
        QTest::newRow("objects one past the bound") << objects(wire::maxNesting + 1) << false;
        QTest::newRow("lists at the bound") << lists(wire::maxNesting) << true;
        QTest::newRow("lists one past the bound") << lists(wire::maxNesting + 1) << false;
        QTest::newRow("25 000 levels of objects") << objects(25000) << false;
        QTest::newRow("25 000 levels of lists") << lists(25000) << false;
        QTest::newRow("25 000 brackets in a text") << "{\"a\":\"" + QByteArray("[{").repeated(25000) + "\"}" << true;
        // Depth is how deep the containers sit, not how many there are.
        QTest::newRow("many shallow lists") << "{\"a\":[" + QByteArray("[],").repeated(25000) + "[]]}" << true;
    }

    void nestingIsBounded()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, accepted);
        try {
            const wire::Json json = wire::parseObject(answer);
            QVERIFY2(accepted, "parsed an answer nested too deeply");
            QCOMPARE(wire::encode(json), answer);
        } catch (const DecodeError &error) {
            QVERIFY2(!accepted, qPrintable(error.message()));
            QVERIFY2(error.message().contains(QString::number(wire::maxNesting)), qPrintable(error.message()));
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
