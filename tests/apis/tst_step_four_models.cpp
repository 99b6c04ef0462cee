#include "apis/models/request/four_point_one_request_model.h"
#include "apis/models/request/four_point_two_request_model.h"
#include "apis/models/request/step_four_otp_confirm_request_model.h"
#include "apis/models/response/card_info_response_model.h"
#include "apis/models/response/dao_response_model.h"
#include "apis/models/response/finish_response_model.h"
#include "apis/models/response/lead_info_response_model.h"
#include "apis/models/response/lead_info_response_model_41.h"
#include "apis/models/response/province_response_model.h"
#include "decoding_table.h"

#include <QTest>

using namespace ekyc;

namespace {
using decoding::decodes;
using decoding::fails;

const QHash<QString, decoding::Decoder> models{
    {"get-lead", decoding::reencoded<LeadInfoResponseModel41>},
    {"leadInfo", decoding::reencoded<LeadInfoResponseModel>},
    {"provinces", decoding::reencoded<ProvinceResponseModel>},
    {"cards", decoding::reencoded<CardInfoResponseModel>},
    {"dao", decoding::reencoded<DAOResponseModel>},
    {"finish", decoding::reencoded<FinishResponseModel>},
    {"form 4.1", decoding::reencoded<FourPointOneRequestModel>},
    {"form 4.2", decoding::reencoded<FourPointTwoRequestModel>},
    {"final OTP", decoding::reencoded<StepFourOTPConfirmRequestModel>},
};

// Every value present and of its type, the ones the module does not keep included.
const QByteArray fullLead41 =
    R"({"status":"SUCCESS","data":{"gender":"1","residentialAddress":"12 Lê Lợi","residentialWard":"Phường Bến Nghé",)"
    R"("residentialWardCode":"26740","residentialDistrict":"Quận 1","residentialDistrictCode":"760",)"
    R"("residentialProvince":"Thành phố Hồ Chí Minh","residentialProvinceCode":"79","currentAddress":"5 Hàng Bài",)"
    R"("currentWard":"Phường Tràng Tiền","currentWardCode":"00070","currentDistrict":"Quận Hoàn Kiếm",)"
    R"("currentDistrictCode":"002","currentProvince":"Thành phố Hà Nội","currentProvinceCode":"01","uses":"U02",)"
    R"("id":7,"lastStepName":"3-3","type":"NORMAL","channel":"SDK","isEtb":"N","daoSale":"","t24FullName":"",)"
    R"("status":"NEW","phone":"0912345678","pid":"079201001234","email":"","dob":"01/02/1990",)"
    R"("fullName":"NGUYỄN VĂN A","createdDate":"","updatedDate":"","pidIssueDate":"","pidIssueLoc":"",)"
    R"("isUSCitizen":false,"isUseCurAddress":true}})";
} // namespace

class StepFourModelsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decoding_data()
    {
        decoding::addColumns();

        decodes("get-lead: every key", "get-lead", fullLead41,
                R"({"data":{"gender":"1","residentialAddress":"12 Lê Lợi","residentialWardCode":"26740",)"
                R"("residentialProvince":"Thành phố Hồ Chí Minh","currentWard":"Phường Tràng Tiền",)"
                R"("currentDistrictCode":"002","currentProvinceCode":"01","uses":"U02"}})");
        decodes("get-lead: without data every text is empty", "get-lead", R"({"status":"SUCCESS"})",
                R"({"status":"SUCCESS","path":"","data":{"gender":"","residentialAddress":"",)"
                R"("residentialProvinceCode":"","currentAddress":"","currentWardCode":"","uses":""}})");
        decodes("get-lead: null values are absent", "get-lead",
                R"({"status":null,"data":{"gender":null,"id":null,"isUSCitizen":null,"currentWard":null}})",
                R"({"status":"","data":{"gender":"","currentWard":""}})");
        fails("get-lead: id as text", "get-lead", R"({"data":{"id":"7"}})", "id");
        fails("get-lead: id not a whole number", "get-lead", R"({"data":{"id":7.5}})", "id");
        fails("get-lead: an unread flag as text", "get-lead", R"({"data":{"isUSCitizen":"false"}})", "isUSCitizen");
        fails("get-lead: an unread text as number", "get-lead", R"({"data":{"pidIssueLoc":1}})", "pidIssueLoc");
        fails("get-lead: an address part as number", "get-lead", R"({"data":{"currentWardCode":70}})",
              "currentWardCode");
        fails("get-lead: data as list", "get-lead", R"({"data":[]})", "data");

        decodes("leadInfo: absent keys whose absence means yes", "leadInfo", R"({"data":{}})",
                R"({"data":{"isReceiveAtHome":true,"isRegisterCardVirtual":true,"secretQuestion":"SQM",)"
                R"("isUseCurAddress":false,"isRegisterCard":false,"isKMWUserNamelExist":false,"type":"",)"
                R"("receiveCardBranchDistrictCode":"","feeCurrency":""}})");
        decodes("leadInfo: without data", "leadInfo", R"({"code":"LEAD-10"})",
                R"({"code":"LEAD-10","data":{"isReceiveAtHome":true,"isRegisterCardVirtual":true,)"
                R"("secretQuestion":"SQM"}})");
        decodes("leadInfo: null is absent too", "leadInfo",
                R"({"data":{"isReceiveAtHome":null,"isRegisterCardVirtual":null,"secretQuestion":null}})",
                R"({"data":{"isReceiveAtHome":true,"isRegisterCardVirtual":true,"secretQuestion":"SQM"}})");
        decodes("leadInfo: given values win over those defaults", "leadInfo",
                R"({"data":{"isReceiveAtHome":false,"isRegisterCardVirtual":false,"secretQuestion":"",)"
                R"("type":"SPECIAL","phone":"0912345678","isUseCurAddress":true,"accountNumber":"0912345678",)"
                R"("isRegisterCard":true,"cardRegister":"VISA_DEBIT","nameInCard":"NGUYEN VAN A",)"
                R"("receiveCardBranchCode":"VN0010001","receiveCardBranchName":"Chi nhánh Sở Giao dịch",)"
                R"("userNameRegisterOrlune":"nguyenvana","isKMWUserNamelExist":true,)"
                R"("emailRegisterOrlune":"a@example.vn","answerQuestion":"Mèo","daoCode":"1234",)"
                R"("onlineFeeAmount":"1 000 000","feeCurrency":"VND","residentialProvinceCode":"79",)"
                R"("id":"L-7","gender":"0","uses":"U01","isKMWEmailExist":"Y","isCanRegisterCardVirtual":true}})",
                R"({"data":{"isReceiveAtHome":false,"isRegisterCardVirtual":false,"secretQuestion":"",)"
                R"("type":"SPECIAL","phone":"0912345678","isUseCurAddress":true,"accountNumber":"0912345678",)"
                R"("isRegisterCard":true,"cardRegister":"VISA_DEBIT","nameInCard":"NGUYEN VAN A",)"
                R"("receiveCardBranchCode":"VN0010001","receiveCardBranchName":"Chi nhánh Sở Giao dịch",)"
                R"("userNameRegisterOrlune":"nguyenvana","isKMWUserNamelExist":true,)"
                R"("emailRegisterOrlune":"a@example.vn","answerQuestion":"Mèo","daoCode":"1234",)"
                R"("onlineFeeAmount":"1 000 000","feeCurrency":"VND","residentialProvinceCode":"79"}})");
        fails("leadInfo: id as number", "leadInfo", R"({"data":{"id":7}})", "id");
        fails("leadInfo: a flag as text", "leadInfo", R"({"data":{"isReceiveAtHome":"true"}})", "isReceiveAtHome");
        fails("leadInfo: an unread flag as text", "leadInfo", R"({"data":{"isCanRegisterCardVirtual":"1"}})",
              "isCanRegisterCardVirtual");
        fails("leadInfo: secretQuestion as number", "leadInfo", R"({"data":{"secretQuestion":1}})", "secretQuestion");
        fails("leadInfo: an address part as flag", "leadInfo", R"({"data":{"residentialWard":false}})",
              "residentialWard");

        decodes("provinces: without data", "provinces", R"({"status":"SUCCESS"})",
                R"({"status":"SUCCESS","code":"","message":"","data":{"provinceInfos":[]}})");
        decodes("provinces: without the list", "provinces", R"({"data":{"provinceInfos":null}})",
                R"({"data":{"provinceInfos":[]}})");
        decodes("provinces: nested lists, absent ones empty", "provinces",
                R"({"data":{"provinceInfos":[{"provinceName":"Thành phố Hà Nội","provinceCode":"01",)"
                R"("provinceType":"Thành phố Trung ương","districtsInfos":[{"districtName":"Quận Ba Đình",)"
                R"("districtCode":"001","branchInfos":[{"branchName":"Chi nhánh Ba Đình","branchCode":"VN0010002",)"
                R"("branchAddress":"1 Liễu Giai"}]},{"districtName":"Quận Hoàn Kiếm","wardsInfos":[)"
                R"({"wardName":"Phường Tràng Tiền","wardCode":"00070","wardId":"70"}]}]},{"provinceCode":"79"}]}})",
                R"({"data":{"provinceInfos":[{"provinceName":"Thành phố Hà Nội","provinceCode":"01",)"
                R"("provinceType":"Thành phố Trung ương","branchInfos":[],"districtsInfos":[)"
                R"({"districtName":"Quận Ba Đình","districtCode":"001","districtType":"","wardsInfos":[],)"
                R"("branchInfos":[{"branchName":"Chi nhánh Ba Đình","branchCode":"VN0010002","branchType":"",)"
                R"("branchAddress":"1 Liễu Giai"}]},{"districtName":"Quận Hoàn Kiếm","branchInfos":[],)"
                R"("wardsInfos":[{"wardName":"Phường Tràng Tiền","wardCode":"00070","wardType":"","wardId":"70"}]}]},)"
                R"({"provinceName":"","provinceCode":"79","districtsInfos":[],"branchInfos":[]}]}})");
        // This answer carries no path or request identifier, so whatever stands there is not read.
        decodes("provinces: path and requestId are not part of it", "provinces", R"({"path":5,"requestId":[]})",
                R"({"data":{"provinceInfos":[]}})");
        fails("provinces: message as number", "provinces", R"({"message":0})", "message");
        fails("provinces: wardId as number", "provinces",
              R"({"data":{"provinceInfos":[{"districtsInfos":[{"wardsInfos":[{"wardId":70}]}]}]}})", "wardId");
        fails("provinces: a district list that is an object", "provinces",
              R"({"data":{"provinceInfos":[{"districtsInfos":{}}]}})", "districtsInfos");
        fails("provinces: a branch that is a text", "provinces",
              R"({"data":{"provinceInfos":[{"branchInfos":["VN0010001"]}]}})", "branchInfos");

        const QByteArray fullCard = R"({"descriptionNew":[{"title":"Tiện ích","content":["Rút tiền","Miễn phí"]}],)"
                                    R"("cardType":"VISA_DEBIT","title":"Thẻ ghi nợ Visa","subTitle":"",)"
                                    R"("urlImg":"visa.png","description":["Dòng 1",2,null,{"x":true}],)"
                                    R"("subTitleNewCard":"","descriptionInfoCard":"","subTitleInfoCard":"",)"
                                    R"("instructionLink":"https://example.vn"})";
        const QByteArray fullCardDecoded =
            R"({"descriptionNew":[{"title":"Tiện ích","content":["Rút tiền","Miễn phí"]}],"cardType":"VISA_DEBIT",)"
            R"("title":"Thẻ ghi nợ Visa","urlImg":"visa.png","description":["Dòng 1",2,null,{"x":true}]})";
        decodes("cards: every key, description lines of any type", "cards", R"({"data":{"cards":[)" + fullCard + "]}}",
                R"({"data":{"cards":[)" + fullCardDecoded + "]}}");
        decodes("cards: without data", "cards", "{}", R"({"data":{"cards":[]}})");
        decodes("cards: a card of absent keys", "cards", R"({"data":{"cards":[{}]}})",
                R"({"data":{"cards":[{"descriptionNew":[],"cardType":"","title":"","urlImg":"","description":[]}]}})");
        decodes("cards: a title of the wrong type cuts that card short, not the others", "cards",
                R"({"data":{"cards":[{"descriptionNew":[{"title":"Tiện ích"}],"cardType":"VISA_DEBIT","title":5,)"
                R"("urlImg":"visa.png","description":["Dòng 1"]},)" +
                    fullCard + "]}}",
                R"({"data":{"cards":[{"descriptionNew":[{"title":"Tiện ích","content":[]}],"cardType":"VISA_DEBIT",)"
                R"("title":"","urlImg":"","description":[]},)" +
                    fullCardDecoded + "]}}");
        decodes("cards: an unread key of the wrong type stops the reading there too", "cards",
                R"({"data":{"cards":[{"cardType":"MC","title":"Thẻ","subTitle":1,"urlImg":"mc.png"}]}})",
                R"({"data":{"cards":[{"cardType":"MC","title":"Thẻ","urlImg":"","description":[]}]}})");
        decodes("cards: a description that is not a list", "cards",
                R"({"data":{"cards":[{"cardType":"MC","urlImg":"mc.png","description":"Dòng 1"}]}})",
                R"({"data":{"cards":[{"cardType":"MC","urlImg":"mc.png","description":[]}]}})");
        decodes("cards: an absent key does not stop the reading", "cards",
                R"({"data":{"cards":[{"title":null,"urlImg":"mc.png"}]}})",
                R"({"data":{"cards":[{"title":"","urlImg":"mc.png"}]}})");
        decodes("cards: a wrong last key leaves the card whole", "cards",
                R"({"data":{"cards":[)" + fullCard.chopped(1) + R"(,"instructionLink":false}]}})",
                R"({"data":{"cards":[)" + fullCardDecoded + "]}}");
        fails("cards: descriptionNew is outside that rule", "cards", R"({"data":{"cards":[{"descriptionNew":"x"}]}})",
              "descriptionNew");
        fails("cards: a description section's line as number", "cards",
              R"({"data":{"cards":[{"descriptionNew":[{"content":["a",1]}]}]}})", "content");
        fails("cards: the card list as object", "cards", R"({"data":{"cards":{}}})", "cards");
        fails("cards: envelope of the wrong type", "cards", R"({"requestId":1,"data":{}})", "requestId");

        decodes("dao: a known introducer", "dao",
                R"({"status":"SUCCESS","data":{"name":"Trần Thị B","id":12,"area":"HN","deliveryPoint":"",)"
                R"("deptLevel":"","deptParent":"","misId":"","HHCompany":"","HHBName":"","LDCoCode":""}})",
                R"({"status":"SUCCESS","data":{"name":"Trần Thị B"}})");
        decodes("dao: no introducer by that code", "dao", R"({"status":"SUCCESS","data":null})",
                R"({"data":{"name":""}})");
        fails("dao: id as text", "dao", R"({"data":{"id":"12"}})", "id");
        fails("dao: an unread text as number", "dao", R"({"data":{"LDCoCode":1}})", "LDCoCode");

        decodes("finish: the new account", "finish",
                R"({"status":"SUCCESS","path":"/confirmOTP","data":{"fullName":"NGUYỄN VĂN A",)"
                R"("accountNumber":"0912345678","fee":"0","van":"9704000000001","timeOfHolding":"31/12/2026",)"
                R"("zarUserName":"nguyenvana","cardName":"Thẻ ghi nợ Visa","addressReceiveCard":"5 Hàng Bài",)"
                R"("addressBranch":"Chi nhánh Sở Giao dịch","code":"","message":"","status":"","cif":"123",)"
                R"("debitCardNumber":"","zarReason":"","registerFATCAStatus":"","updateCifStatus":"",)"
                R"("zarStatus":"","holdStatus":"","accountNumberTransactionId":"","sessionId":""}})",
                R"({"status":"SUCCESS","path":"/confirmOTP","data":{"fullName":"NGUYỄN VĂN A",)"
                R"("accountNumber":"0912345678","fee":"0","van":"9704000000001","timeOfHolding":"31/12/2026",)"
                R"("zarUserName":"nguyenvana","cardName":"Thẻ ghi nợ Visa","addressReceiveCard":"5 Hàng Bài",)"
                R"("addressBranch":"Chi nhánh Sở Giao dịch"}})");
        decodes("finish: path alone is enough", "finish", R"({"path":""})",
                R"({"status":"","path":"","data":{"fullName":"","addressBranch":""}})");
        fails("finish: without path, even a success", "finish", R"({"status":"SUCCESS","data":{}})", "path");
        fails("finish: null path", "finish", R"({"status":"SUCCESS","path":null})", "path");
        fails("finish: path as number", "finish", R"({"path":1})", "path");
        fails("finish: an unread text as number", "finish", R"({"path":"/p","data":{"cif":123}})", "cif");

        fails("form 4.1 needs every key", "form 4.1", R"({"gender":"0"})", "isUSCitizen");
        fails("final OTP without otp", "final OTP", R"({"sessionToConfirmed":"s"})", "otp");
    }

    void decoding() { decoding::verifyRow(models); }

    // The service reads the forms by key, but they are written in one fixed order.
    void requestKeyOrder_data()
    {
        QTest::addColumn<QByteArray>("encoded");
        QTest::addColumn<QByteArray>("expected");

        FourPointOneRequestModel personal;
        personal.gender = "1";
        personal.isUSCitizen = false;
        personal.residentialProvince = "Thành phố Hồ Chí Minh";
        personal.residentialProvinceCode = "79";
        personal.residentialDistrict = "Quận 1";
        personal.residentialDistrictCode = "760";
        personal.residentialWard = "Phường Bến Nghé";
        personal.residentialWardCode = "26740";
        personal.residentialAddress = "12 Lê Lợi";
        personal.isUseCurAddress = true;
        personal.currentProvince = "Thành phố Hà Nội";
        personal.currentDistrict = "Quận Hoàn Kiếm";
        personal.currentWard = "Phường Tràng Tiền";
        personal.currentProvinceCode = "01";
        personal.currentDistrictCode = "002";
        personal.currentWardCode = "00070";
        personal.currentAddress = "5 Hàng Bài";
        personal.uses = "U02";
        QTest::newRow("form 4.1")
            << wire::encode(personal.toJson())
            << QByteArray(
                   R"({"gender":"1","isUSCitizen":false,"residentialProvince":"Thành phố Hồ Chí Minh",)"
                   R"("residentialProvinceCode":"79","residentialDistrict":"Quận 1","residentialDistrictCode":"760",)"
                   R"("residentialWard":"Phường Bến Nghé","residentialWardCode":"26740",)"
                   R"("residentialAddress":"12 Lê Lợi","isUseCurAddress":true,"currentProvince":"Thành phố Hà Nội",)"
                   R"("currentDistrict":"Quận Hoàn Kiếm","currentWard":"Phường Tràng Tiền",)"
                   R"("currentProvinceCode":"01","currentDistrictCode":"002","currentWardCode":"00070",)"
                   R"("currentAddress":"5 Hàng Bài","uses":"U02"})");

        FourPointTwoRequestModel card;
        card.answerQuestion = "Mèo";
        card.cardRegister = "VISA_DEBIT";
        card.daoCode = "1234";
        card.emailRegisterOrlune = "a@example.vn";
        card.isReceiveAtHome = false;
        card.isRegisterCard = true;
        card.isRegisterCardVirtual = true;
        card.receiveAtHomeDetail = "5 Hàng Bài";
        card.receiveAtHomeDistrict = "Quận Hoàn Kiếm";
        card.receiveAtHomeDistrictCode = "002";
        card.receiveAtHomeProvince = "Thành phố Hà Nội";
        card.receiveAtHomeProvinceCode = "01";
        card.receiveAtHomeWards = "Phường Tràng Tiền";
        card.receiveAtHomeWardsCode = "00070";
        card.receiveCardBranchCode = "VN0010001";
        card.secretQuestion = "SQM";
        card.userNameRegisterOrlune = "nguyenvana";
        card.receiveCardBranchAddress = "1 Liễu Giai";
        card.receiveCardBranchProvince = "Thành phố Hà Nội";
        card.receiveCardBranchProvinceCode = "01";
        card.receiveCardBranchDistrict = "Quận Ba Đình";
        card.receiveCardBranchDistrictCode = "001";
        card.receiveCardBranchName = "Chi nhánh Ba Đình";
        QTest::newRow("form 4.2")
            << wire::encode(card.toJson())
            << QByteArray(R"({"answerQuestion":"Mèo","cardRegister":"VISA_DEBIT","daoCode":"1234",)"
                          R"("emailRegisterOrlune":"a@example.vn","isReceiveAtHome":false,"isRegisterCard":true,)"
                          R"("isRegisterCardVirtual":true,"receiveAtHomeDetail":"5 Hàng Bài",)"
                          R"("receiveAtHomeDistrict":"Quận Hoàn Kiếm","receiveAtHomeDistrictCode":"002",)"
                          R"("receiveAtHomeProvince":"Thành phố Hà Nội","receiveAtHomeProvinceCode":"01",)"
                          R"("receiveAtHomeWards":"Phường Tràng Tiền","receiveAtHomeWardsCode":"00070",)"
                          R"("receiveCardBranchCode":"VN0010001","secretQuestion":"SQM",)"
                          R"("userNameRegisterOrlune":"nguyenvana","receiveCardBranchAddress":"1 Liễu Giai",)"
                          R"("receiveCardBranchProvince":"Thành phố Hà Nội","receiveCardBranchProvinceCode":"01",)"
                          R"("receiveCardBranchDistrict":"Quận Ba Đình","receiveCardBranchDistrictCode":"001",)"
                          R"("receiveCardBranchName":"Chi nhánh Ba Đình"})");
    }

    void requestKeyOrder()
    {
        QFETCH(QByteArray, encoded);
        QFETCH(QByteArray, expected);
        QCOMPARE(QString::fromUtf8(encoded), QString::fromUtf8(expected));
    }
};

QTEST_GUILESS_MAIN(StepFourModelsTest)
#include "tst_step_four_models.moc"
