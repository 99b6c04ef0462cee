// Step four: the lead as the forms read it, the static lists, both submissions, the final OTP and
// the pages, over HTTP against a live sandbox.
#include "sandbox_harness.h"

#include <QImage>
#include <QtTest>

#include <set>
#include <sstream>

using json = nlohmann::ordered_json;

namespace {
constexpr const char *getLeadPath = "/user-api/lead-auth/private/api/get-lead";
constexpr const char *leadInfoPath = "/user-api/lead-auth/private/api/leadInfo";
constexpr const char *personalPath = "/user-api/lead-auth/private/api/additional/information";
constexpr const char *servicesPath = "/user-api/lead-auth/private/api/stepFourSubmit";
constexpr const char *registerOtpPath = "/user-api/lead-auth/private/api/registerOTP";
constexpr const char *finalConfirmPath = "//user-api/lead-auth/private/api/confirmOTP";
constexpr const char *updatePhonePath = "/user-api/lead-auth/public/api/update-phone";

// The log lines that stand for text messages, oldest first.
std::vector<std::string> textMessages(const std::string &log)
{
    std::vector<std::string> texts;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("SMS to ")) {
            texts.push_back(line);
        }
    }
    return texts;
}

std::vector<std::string> keysOf(const json &object)
{
    std::vector<std::string> keys;
    for (const auto &item : object.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

json servicesBody(bool card)
{
    return servicesForm({.card = card, .virtualCard = card});
}
} // namespace

class TestSandboxStepFour : public QObject {
    Q_OBJECT

private slots:
    void leadForPersonalInfoComesFromTheCard();
    void leadForServicesHasItsDefaults();
    void provinceListsHaveUniqueCodes();
    void cardsComeWithPictures();
    void cardOfferFollowsTheSetting_data();
    void cardOfferFollowsTheSetting();
    void applicationCanBePutAtStepFour();
    void puttingAtStepFourRefusesAnotherOwner_data();
    void puttingAtStepFourRefusesAnotherOwner();
    void introducerLookup_data();
    void introducerLookup();
    void personalInfoIsValidated_data();
    void personalInfoIsValidated();
    void servicesAreValidated_data();
    void servicesAreValidated();
    void stepsMustComeInOrder();
    void finalConfirmationAssemblesTheAccount();
    void finalOtpIsChecked();
    void everyCodeSentIsTextedOnTheLog();
    void pagesCheckTheirToken();
    void finalOtpCanBeSentAgain();
};

void TestSandboxStepFour::leadForPersonalInfoComesFromTheCard()
{
    SandboxHarness sandbox;
    const Session session = sandbox.throughStepThree("0916000001", "012349000001");
    const Reply reply = sandbox.get(getLeadPath, session.token);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.envelopeStatus(), std::string("SUCCESS"));
    QCOMPARE(keysOf(reply.data()), (std::vector<std::string>{"gender",
                                                             "residentialAddress",
                                                             "residentialWard",
                                                             "residentialWardCode",
                                                             "residentialDistrict",
                                                             "residentialDistrictCode",
                                                             "residentialProvince",
                                                             "residentialProvinceCode",
                                                             "currentAddress",
                                                             "currentWard",
                                                             "currentWardCode",
                                                             "currentDistrict",
                                                             "currentDistrictCode",
                                                             "currentProvince",
                                                             "currentProvinceCode",
                                                             "uses",
                                                             "id",
                                                             "lastStepName",
                                                             "type",
                                                             "channel",
                                                             "isEtb",
                                                             "daoSale",
                                                             "t24FullName",
                                                             "status",
                                                             "phone",
                                                             "pid",
                                                             "email",
                                                             "dob",
                                                             "fullName",
                                                             "createdDate",
                                                             "updatedDate",
                                                             "pidIssueDate",
                                                             "pidIssueLoc",
                                                             "isUSCitizen",
                                                             "isUseCurAddress"}));
    const json &data = reply.data();
    QCOMPARE(data.at("gender").get<std::string>(), std::string("0"));
    QCOMPARE(data.at("residentialWardCode").get<std::string>(), std::string("00209"));
    QCOMPARE(data.at("residentialProvince").get<std::string>(), std::string("Thành phố Hà Nội"));
    QVERIFY(data.at("id").is_number_integer());
    QVERIFY(data.at("isUSCitizen").is_boolean());
}

void TestSandboxStepFour::leadForServicesHasItsDefaults()
{
    SandboxHarness sandbox;
    const Session session = sandbox.throughStepThree("0916000002", "012349000002");
    const json data = sandbox.get(leadInfoPath, session.token).data();
    const auto keys = keysOf(data);
    QCOMPARE(keys, (std::vector<std::string>{"type",
                                             "phone",
                                             "residentialAddress",
                                             "residentialWard",
                                             "residentialWardCode",
                                             "residentialDistrict",
                                             "residentialDistrictCode",
                                             "residentialProvince",
                                             "residentialProvinceCode",
                                             "currentAddress",
                                             "currentWard",
                                             "currentWardCode",
                                             "currentDistrict",
                                             "currentDistrictCode",
                                             "currentProvince",
                                             "currentProvinceCode",
                                             "isUseCurAddress",
                                             "accountNumber",
                                             "isRegisterCard",
                                             "cardRegister",
                                             "isRegisterCardVirtual",
                                             "nameInCard",
                                             "isReceiveAtHome",
                                             "receiveCardBranchCode",
                                             "receiveCardBranchName",
                                             "receiveCardBranchAddress",
                                             "receiveCardBranchProvince",
                                             "receiveCardBranchProvinceCode",
                                             "receiveCardBranchDistrict",
                                             "receiveCardBranchDistrictCode",
                                             "userNameRegisterOrlune",
                                             "isKMWUserNamelExist",
                                             "emailRegisterOrlune",
                                             "secretQuestion",
                                             "answerQuestion",
                                             "daoCode",
                                             "onlineFeeAmount",
                                             "feeCurrency",
                                             "id",
                                             "lastStepName",
                                             "lastStepCode",
                                             "isEtb",
                                             "status",
                                             "kycStatus",
                                             "kycStatusCreateDate",
                                             "kss1Status",
                                             "kss2Status",
                                             "pid",
                                             "email",
                                             "dob",
                                             "gender",
                                             "fullName",
                                             "createdDate",
                                             "updatedDate",
                                             "caStatus",
                                             "alCode",
                                             "receiveAtHomeProvince",
                                             "receiveAtHomeProvinceCode",
                                             "receiveAtHomeDistrict",
                                             "receiveAtHomeDistrictCode",
                                             "receiveAtHomeWards",
                                             "receiveAtHomeWardsCode",
                                             "receiveAtHomeDetail",
                                             "introducer",
                                             "isKMWEmailExist",
                                             "uses",
                                             "companyCif",
                                             "pidIssueDate",
                                             "pidIssueLoc",
                                             "isCanRegisterCardVirtual"}));
    QCOMPARE(keys.back(), std::string("isCanRegisterCardVirtual"));
    QVERIFY(data.at("id").is_string());
    QCOMPARE(data.at("secretQuestion").get<std::string>(), std::string("SQM"));
    QCOMPARE(data.at("isReceiveAtHome").get<bool>(), true);
    QCOMPARE(data.at("isRegisterCardVirtual").get<bool>(), true);
    QCOMPARE(data.at("isKMWUserNamelExist").get<bool>(), false);
    QCOMPARE(data.at("nameInCard").get<std::string>(), std::string("NGUYEN VAN AN"));
    QCOMPARE(data.at("accountNumber").get<std::string>(), std::string("0916000002"));
    QCOMPARE(data.at("type").get<std::string>(), std::string("PHONE"));
}

void TestSandboxStepFour::provinceListsHaveUniqueCodes()
{
    SandboxHarness sandbox;
    const Reply plain = sandbox.get("/user-api/static/province/find-all?hasBranch=false");
    QCOMPARE(plain.status, 200);
    QCOMPARE(keysOf(plain.body), (std::vector<std::string>{"status", "code", "message", "data"}));
    std::set<std::string> codes;
    int wards = 0;
    for (const auto &province : plain.data().at("provinceInfos")) {
        QVERIFY(codes.insert("p" + province.at("provinceCode").get<std::string>()).second);
        QVERIFY(province.at("branchInfos").empty());
        QVERIFY(!province.at("districtsInfos").empty());
        for (const auto &district : province.at("districtsInfos")) {
            QVERIFY(codes.insert("d" + district.at("districtCode").get<std::string>()).second);
            QVERIFY(!district.at("wardsInfos").empty());
            for (const auto &ward : district.at("wardsInfos")) {
                QVERIFY(codes.insert("w" + ward.at("wardCode").get<std::string>()).second);
                QVERIFY(codes.insert("i" + ward.at("wardId").get<std::string>()).second);
                ++wards;
            }
        }
    }
    QVERIFY(wards > 50);
    // Every province with its official code, real names with their diacritics.
    const json &provinces = plain.data().at("provinceInfos");
    QCOMPARE(provinces.size(), std::size_t(63));
    for (const auto &[code, name] : std::vector<std::pair<std::string, std::string>>{{"01", "Thành phố Hà Nội"},
                                                                                     {"31", "Thành phố Hải Phòng"},
                                                                                     {"46", "Tỉnh Thừa Thiên Huế"},
                                                                                     {"77", "Tỉnh Bà Rịa - Vũng Tàu"},
                                                                                     {"79", "Thành phố Hồ Chí Minh"},
                                                                                     {"96", "Tỉnh Cà Mau"}}) {
        const auto found = std::find_if(provinces.begin(), provinces.end(), [&code = code](const json &province) {
            return province.at("provinceCode") == code;
        });
        QVERIFY2(found != provinces.end(), code.c_str());
        QCOMPARE(found->at("provinceName").get<std::string>(), name);
    }
    QVERIFY(plain.raw.find("Phường Hàng Bạc") != std::string::npos);
    QVERIFY(plain.raw.find("Thành phố Đà Lạt") != std::string::npos);

    const Reply branches = sandbox.get("/user-api/static/province/find-all?hasBranch=true");
    QVERIFY(branches.data().at("provinceInfos").size() >= 5);
    for (const auto &province : branches.data().at("provinceInfos")) {
        QVERIFY(!province.at("branchInfos").empty());
        for (const auto &district : province.at("districtsInfos")) {
            // Only districts that have a branch are listed.
            QVERIFY(!district.at("branchInfos").empty());
            for (const auto &branch : district.at("branchInfos")) {
                QCOMPARE(keysOf(branch),
                         (std::vector<std::string>{"branchName", "branchCode", "branchType", "branchAddress"}));
            }
        }
    }
    QCOMPARE(sandbox.get("/user-api/static/province/find-all?hasBranch=maybe").status, 400);
}

void TestSandboxStepFour::cardsComeWithPictures()
{
    SandboxHarness sandbox;
    const Session session = sandbox.signIn("0916000003", "012349000003");
    const Reply reply = sandbox.get("/user-api/lead-auth/private/api/cardInfo", session.token);
    const json &cards = reply.data().at("cards");
    QVERIFY(cards.size() >= 1 && cards.size() <= 3);
    for (const auto &card : cards) {
        QCOMPARE(keysOf(card), (std::vector<std::string>{"descriptionNew", "cardType", "title", "subTitle", "urlImg",
                                                         "description", "subTitleNewCard", "descriptionInfoCard",
                                                         "subTitleInfoCard", "instructionLink"}));
        QVERIFY(!card.at("descriptionNew").empty());
        QVERIFY(card.at("descriptionNew").at(0).at("content").is_array());
        const Reply picture =
            sandbox.get("/user-api/lead-auth/public/api/card/images?fileName=" + card.at("urlImg").get<std::string>());
        QCOMPARE(picture.status, 200);
        QCOMPARE(picture.contentType, std::string("image/png"));
        const QImage image = QImage::fromData(QByteArray::fromStdString(picture.raw), "PNG");
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(344, 216));
    }
    QCOMPARE(sandbox.get("/user-api/lead-auth/public/api/card/images?fileName=nothing.png").status, 404);
    QCOMPARE(sandbox.get("/user-api/lead-auth/public/api/card/images?fileName=../sandbox.db").status, 404);
}

void TestSandboxStepFour::cardOfferFollowsTheSetting_data()
{
    QTest::addColumn<int>("offer");
    QTest::addColumn<int>("count");
    QTest::newRow("none") << int(sandbox::CardOffer::None) << 0;
    QTest::newRow("one") << int(sandbox::CardOffer::One) << 1;
    QTest::newRow("several") << int(sandbox::CardOffer::Several) << 3;
}

void TestSandboxStepFour::cardOfferFollowsTheSetting()
{
    QFETCH(int, offer);
    QFETCH(int, count);
    SandboxHarness sandbox(
        [&](sandbox::SandboxConfig &config) { config.cardOffer = static_cast<sandbox::CardOffer>(offer); });
    const Session session = sandbox.throughStepThree("0916000030", "012349000030");
    const json cards = sandbox.get("/user-api/lead-auth/private/api/cardInfo", session.token).data().at("cards");
    QCOMPARE(int(cards.size()), count);
    // Only a card on offer can be ordered.
    QCOMPARE(sandbox.post(personalPath, personalForm(), session.token).envelopeStatus(), std::string("SUCCESS"));
    for (const char *type : {"NAPAS_DEBIT", "VISA_DEBIT"}) {
        const bool offered =
            std::any_of(cards.begin(), cards.end(), [&](const json &card) { return card.at("cardType") == type; });
        const Reply reply =
            sandbox.post(servicesPath, changed(servicesBody(true), "cardRegister", type), session.token);
        QCOMPARE(reply.envelopeStatus(), std::string(offered ? "SUCCESS" : "FAIL"));
    }
}

void TestSandboxStepFour::applicationCanBePutAtStepFour()
{
    SandboxHarness sandbox;
    const std::string phone = "0916000031";
    const std::string pid = "012349000031";
    const Reply put = sandbox.post("/dev/step-four", {{"phone", phone}, {"pid", pid}});
    QCOMPARE(put.status, 200);
    QCOMPARE(put.data().at("lastStep").get<std::string>(), std::string("3-3"));
    QCOMPARE(put.data().at("accountNumber").get<std::string>(), phone);

    // Register and OTP on that phone and ID resume at step four, with the document's address.
    const Session session = sandbox.signIn(phone, pid);
    QCOMPARE(session.confirmData.at("lastStep").get<std::string>(), std::string("3-3"));
    QCOMPARE(session.confirmData.at("type").get<std::string>(), std::string("PHONE"));
    const json lead = sandbox.get(getLeadPath, session.token).data();
    QCOMPARE(lead.at("residentialWardCode").get<std::string>(), std::string("00209"));
    QCOMPARE(sandbox.post(personalPath, personalForm(), session.token).envelopeStatus(), std::string("SUCCESS"));

    // Asking again never moves an application back, and an application signed in only moves on.
    const auto lastStepAfterPut = [&](const std::string &onPhone, const std::string &onPid) {
        return sandbox.post("/dev/step-four", {{"phone", onPhone}, {"pid", onPid}})
            .data()
            .at("lastStep")
            .get<std::string>();
    };
    QCOMPARE(lastStepAfterPut(phone, pid), std::string("4-1"));
    sandbox.signIn("0916000032", "012349000032");
    QCOMPARE(lastStepAfterPut("0916000032", "012349000032"), std::string("3-3"));
}

void TestSandboxStepFour::puttingAtStepFourRefusesAnotherOwner_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("pid");
    QTest::addColumn<int>("status");
    QTest::newRow("phone of another application") << "0916000033"
                                                  << "012349000099" << 409;
    QTest::newRow("ID registered with another phone") << "0916000098"
                                                      << "012349000033" << 409;
    QTest::newRow("phone that is no mobile number") << "12345"
                                                    << "012349000097" << 400;
    QTest::newRow("ID of ten digits") << "0916000097"
                                      << "0123490000" << 400;
}

void TestSandboxStepFour::puttingAtStepFourRefusesAnotherOwner()
{
    QFETCH(QString, phone);
    QFETCH(QString, pid);
    QFETCH(int, status);
    SandboxHarness sandbox;
    sandbox.signIn("0916000033", "012349000033");
    const Reply reply = sandbox.post("/dev/step-four", {{"phone", phone.toStdString()}, {"pid", pid.toStdString()}});
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.envelopeStatus(), std::string("FAIL"));
    const std::string lastStep = sandbox.signIn("0916000033", "012349000033").confirmData.at("lastStep");
    QCOMPARE(lastStep, std::string("1"));
}

void TestSandboxStepFour::introducerLookup_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("known, four digits") << "1234"
                                        << "Nguyễn Thị Mai";
    QTest::newRow("known, six digits") << "246810"
                                       << "Lê Hoàng Yến";
    QTest::newRow("unknown") << "9999"
                             << "";
    QTest::newRow("quote and percent") << "12'%25"
                                       << "";
}

void TestSandboxStepFour::introducerLookup()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    SandboxHarness sandbox;
    const Session session = sandbox.signIn("0916000004", "012349000004");
    const Reply reply =
        sandbox.get("/user-api/lead-auth/private/api/daoInfo?daoNumber=" + code.toStdString(), session.token);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.envelopeStatus(), std::string("SUCCESS"));
    QCOMPARE(QString::fromStdString(reply.data().at("name").get<std::string>()), name);
    QVERIFY(reply.data().at("id").is_number_integer());
}

void TestSandboxStepFour::personalInfoIsValidated_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("mentions"); // the field a refusal names

    const json good = personalForm();
    const auto row = [&](const char *name, const json &body, int httpStatus, const char *status,
                         const char *mentions = "") {
        QTest::newRow(name) << QString::fromStdString(body.dump()) << httpStatus << status << mentions;
    };
    row("valid", good, 200, "SUCCESS");
    row("an invented district",
        changed(changed(changed(changed(changed(changed(good, "residentialProvinceCode", "02"), "residentialProvince",
                                                "Tỉnh Hà Giang"),
                                        "residentialDistrictCode", "9022"),
                                "residentialDistrict", "Huyện Mẫu Hà Giang 2"),
                        "residentialWardCode", "902203"),
                "residentialWard", "Xã Mẫu Nam"),
        200, "SUCCESS");
    row("unknown gender", changed(good, "gender", "2"), 200, "FAIL", "giới tính");
    row("ward of another district", changed(good, "residentialWardCode", "00101"), 200, "FAIL",
        "phường/xã của địa chỉ thường trú");
    row("name that does not match the code", changed(good, "residentialWard", "Phường Hàng Bông"), 200, "FAIL",
        "phường/xã của địa chỉ thường trú");
    row("blank permanent-address detail", changed(good, "residentialAddress", " "), 200, "FAIL",
        "số nhà, tên đường của địa chỉ thường trú");
    row("empty current-address detail", changed(good, "currentAddress", "  "), 200, "FAIL",
        "số nhà, tên đường của địa chỉ hiện tại");
    row("no purpose", changed(good, "uses", ""), 200, "FAIL", "Vui lòng chọn mục đích sử dụng tài khoản");
    row("unknown purpose", changed(good, "uses", "GAMBLING"), 200, "FAIL", "Mục đích sử dụng tài khoản");
    row("missing key", changed(good, "uses", json::value_t::discarded), 400, "FAIL");
    row("flag as text", changed(good, "isUSCitizen", "false"), 400, "FAIL");
}

void TestSandboxStepFour::personalInfoIsValidated()
{
    QFETCH(QString, body);
    QFETCH(int, httpStatus);
    QFETCH(QString, status);
    QFETCH(QString, mentions);
    SandboxHarness sandbox;
    const Session session = sandbox.throughStepThree("0916000005", "012349000005");
    const Reply reply = sandbox.postRaw(personalPath, body.toStdString(), "application/json", session.token);
    QCOMPARE(reply.status, httpStatus);
    QCOMPARE(QString::fromStdString(reply.envelopeStatus()), status);
    QVERIFY(!reply.message().empty());
    QVERIFY2(QString::fromStdString(reply.message()).contains(mentions), reply.message().c_str());
    const std::string lastStep = sandbox.signIn("0916000005", "012349000005").confirmData.at("lastStep");
    QCOMPARE(lastStep, std::string(status == "SUCCESS" ? "4-1" : "3-3"));
}

void TestSandboxStepFour::servicesAreValidated_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("mentions"); // the field a refusal names

    const json card = servicesBody(true);
    const json noCard = servicesBody(false);
    const auto row = [&](const char *name, const json &body, int httpStatus, const char *status,
                         const char *mentions = "") {
        QTest::newRow(name) << QString::fromStdString(body.dump()) << httpStatus << status << mentions;
    };
    row("with a card, delivered home", card, 200, "SUCCESS");
    row("without a card", noCard, 200, "SUCCESS");
    row("card at a branch", changed(changed(card, "isReceiveAtHome", false), "receiveAtHomeWardsCode", ""), 200,
        "SUCCESS");
    row("short user name", changed(noCard, "userNameRegisterOrlune", "an90"), 200, "FAIL", "Tên đăng nhập");
    row("user name with a blank", changed(noCard, "userNameRegisterOrlune", "an nguyen"), 200, "FAIL", "Tên đăng nhập");
    // The e-mail rule of the form: only the start must match, "+-/" is a range (so "," is in it).
    row("e-mail followed by anything", changed(noCard, "emailRegisterOrlune", "a@b.c!!"), 200, "SUCCESS");
    row("e-mail with a comma", changed(noCard, "emailRegisterOrlune", "an,nguyen@example.vn"), 200, "SUCCESS");
    row("e-mail without a dot", changed(noCard, "emailRegisterOrlune", "an@example"), 200, "FAIL", "email");
    row("e-mail with a blank", changed(noCard, "emailRegisterOrlune", "an nguyen@example.vn"), 200, "FAIL", "email");
    row("e-mail of 36 characters", changed(noCard, "emailRegisterOrlune", std::string(25, 'a') + "@example.vn"), 200,
        "FAIL", "email");
    row("unknown branch", changed(noCard, "receiveCardBranchCode", "SVK-XX-999"), 200, "FAIL", "chi nhánh");
    // Without a card the branch picker keeps the branch when another province is picked.
    row("branch kept after another province", changed(noCard, "receiveCardBranchProvinceCode", "79"), 200, "SUCCESS");
    row("unknown card", changed(card, "cardRegister", "GOLD"), 200, "FAIL", "loại thẻ");
    row("card without an answer", changed(card, "answerQuestion", ""), 200, "FAIL", "câu trả lời");
    row("unknown security question", changed(card, "secretQuestion", "SQX"), 200, "FAIL", "Câu hỏi bảo mật");
    row("home delivery to an unknown ward", changed(card, "receiveAtHomeWardsCode", "99999"), 200, "FAIL",
        "địa chỉ nhận thẻ");
    row("home delivery without a detail", changed(card, "receiveAtHomeDetail", ""), 200, "FAIL",
        "số nhà, tên đường của địa chỉ nhận thẻ");
    // Any introducer code the form lets through: it warns about an unknown one, and does not block.
    row("unknown introducer", changed(noCard, "daoCode", "0000"), 200, "SUCCESS");
    row("introducer of three characters", changed(noCard, "daoCode", "123"), 200, "SUCCESS");
    row("introducer of seven characters", changed(noCard, "daoCode", "1234567"), 200, "SUCCESS");
    row("introducer longer than the field", changed(noCard, "daoCode", "12345678901"), 200, "FAIL",
        "Mã người giới thiệu");
    row("missing key", changed(noCard, "receiveCardBranchName", json::value_t::discarded), 400, "FAIL");
}

void TestSandboxStepFour::servicesAreValidated()
{
    QFETCH(QString, body);
    QFETCH(int, httpStatus);
    QFETCH(QString, status);
    QFETCH(QString, mentions);
    SandboxHarness sandbox;
    const Session session = sandbox.throughStepThree("0916000006", "012349000006");
    QCOMPARE(sandbox.post(personalPath, personalForm(), session.token).envelopeStatus(), std::string("SUCCESS"));
    const Reply reply = sandbox.postRaw(servicesPath, body.toStdString(), "application/json", session.token);
    QCOMPARE(reply.status, httpStatus);
    QCOMPARE(QString::fromStdString(reply.envelopeStatus()), status);
    QVERIFY(!reply.message().empty());
    QVERIFY2(QString::fromStdString(reply.message()).contains(mentions), reply.message().c_str());
    if (status != "SUCCESS") {
        return;
    }
    const json lead = sandbox.get(leadInfoPath, session.token).data();
    // The branch is the one its code names, with its own province and district.
    QCOMPARE(lead.at("receiveCardBranchCode").get<std::string>(), std::string("SVK-HN-001"));
    QCOMPARE(lead.at("receiveCardBranchProvinceCode").get<std::string>(), std::string("01"));
    QCOMPARE(lead.at("receiveCardBranchDistrictCode").get<std::string>(), std::string("002"));
    QCOMPARE(lead.at("daoCode").get<std::string>(), json::parse(body.toStdString()).at("daoCode").get<std::string>());
    QCOMPARE(lead.at("userNameRegisterOrlune").get<std::string>(), std::string("an.nguyen_90"));
    QCOMPARE(lead.at("isKMWUserNamelExist").get<bool>(), true);
    // The security answer is not handed back, nor kept readable.
    QCOMPARE(lead.at("answerQuestion").get<std::string>(), std::string());
    sandbox.server().repository().inTransaction([&](sandbox::Repository &repo) {
        QVERIFY(repo.leadByPid("012349000006")->form42.find("Lê Thị Hoa") == std::string::npos);
    });
    // A user name belongs to one application only.
    const Session other = sandbox.throughStepThree("0916000007", "012349000007");
    sandbox.post(personalPath, personalForm(), other.token);
    const Reply taken =
        sandbox.post(servicesPath, changed(servicesBody(false), "userNameRegisterOrlune", "AN.NGUYEN_90"), other.token);
    QCOMPARE(taken.envelopeStatus(), std::string("FAIL"));
}

void TestSandboxStepFour::stepsMustComeInOrder()
{
    SandboxHarness sandbox;
    const Session session = sandbox.signIn("0916000008", "012349000008");
    QCOMPARE(sandbox.post(personalPath, personalForm(), session.token).code(), std::string("STEP-01"));
    const Session later = sandbox.throughStepThree("0916000009", "012349000009");
    QCOMPARE(sandbox.post(servicesPath, servicesBody(false), later.token).code(), std::string("STEP-01"));
    QCOMPARE(sandbox.post(registerOtpPath, nullptr, later.token).code(), std::string("STEP-01"));
}

void TestSandboxStepFour::finalConfirmationAssemblesTheAccount()
{
    SandboxHarness sandbox;
    const std::string phone = "0916000010";
    const std::string pid = "012349000010";
    const Session first = sandbox.signIn(phone, pid);
    QCOMPARE(sandbox.post(selectPath, {{"accountNumber", "868686"}, {"isPhone", false}}, first.token).envelopeStatus(),
             std::string("SUCCESS"));
    sandbox.upload(frontPath, sampleJpeg(), "front.jpeg", "file/jpeg", first.token);
    sandbox.upload(backPath, sampleJpeg(), "back.jpeg", "file/jpeg", first.token);
    sandbox.upload(livenessPath, sampleMp4(), "liveness.mp4", "file/mp4", first.token);
    QCOMPARE(sandbox.post(personalPath, personalForm(), first.token).envelopeStatus(), std::string("SUCCESS"));
    QCOMPARE(sandbox.post(servicesPath, servicesBody(true), first.token).envelopeStatus(), std::string("SUCCESS"));
    // The lead resumes at the card and services form across a restart; the new verification is the
    // session the final OTP belongs to.
    sandbox.restart();
    const Session session = sandbox.signIn(phone, pid);
    QCOMPARE(session.confirmData.at("lastStep").get<std::string>(), std::string("4-2"));
    const std::string fee = sandbox.get(leadInfoPath, session.token).data().at("onlineFeeAmount");

    const Reply sent = sandbox.post(registerOtpPath, nullptr, session.token);
    QCOMPARE(sent.envelopeStatus(), std::string("SUCCESS"));
    QCOMPARE(sandbox.get("/dev/otp?phone=" + phone).data().at("purpose").get<std::string>(), std::string("FINAL"));
    const Reply done = sandbox.post(
        finalConfirmPath, {{"sessionToConfirmed", session.sessionToConfirmed}, {"otp", sandbox.latestOtp(phone)}},
        session.token);
    QCOMPARE(done.status, 200);
    QCOMPARE(done.envelopeStatus(), std::string("SUCCESS"));
    QCOMPARE(done.body.at("path").get<std::string>(), std::string(finalConfirmPath));
    const json &data = done.data();
    QCOMPARE(keysOf(data), (std::vector<std::string>{"fullName",
                                                     "accountNumber",
                                                     "fee",
                                                     "van",
                                                     "timeOfHolding",
                                                     "zarUserName",
                                                     "cardName",
                                                     "addressReceiveCard",
                                                     "addressBranch",
                                                     "code",
                                                     "message",
                                                     "status",
                                                     "cif",
                                                     "debitCardNumber",
                                                     "zarReason",
                                                     "registerFATCAStatus",
                                                     "updateCifStatus",
                                                     "zarStatus",
                                                     "holdStatus",
                                                     "accountNumberTransactionId",
                                                     "sessionId"}));
    QCOMPARE(data.at("fullName").get<std::string>(), std::string("NGUYỄN VĂN AN"));
    QCOMPARE(data.at("accountNumber").get<std::string>(), std::string("868686"));
    QCOMPARE(data.at("fee").get<std::string>(), fee);
    QVERIFY(fee != "0" && !fee.empty());
    QVERIFY(!data.at("van").get<std::string>().empty());
    QVERIFY(!data.at("timeOfHolding").get<std::string>().empty());
    QCOMPARE(data.at("zarUserName").get<std::string>(), std::string("an.nguyen_90"));
    QCOMPARE(data.at("cardName").get<std::string>(), std::string("Thẻ ghi nợ quốc tế Sorvik Visa Debit"));
    QCOMPARE(data.at("addressReceiveCard").get<std::string>(),
             std::string("Số 12 Hàng Bạc, Phường Hàng Bạc, Quận Hoàn Kiếm, Thành phố Hà Nội"));
    QVERIFY(data.at("addressBranch").get<std::string>().find("Sorvik Chi nhánh Hoàn Kiếm") == 0);

    // The application is complete: its tokens have ended, so nothing more changes it, and the
    // customer now holds the account.
    const Reply afterCompletion = sandbox.post(servicesPath, servicesBody(false), session.token);
    QCOMPARE(afterCompletion.status, 401);
    QCOMPARE(afterCompletion.code(), std::string("AUTH-01"));
    const Reply registered = sandbox.registerPhone(phone, pid);
    QCOMPARE(sandbox.confirm(phone, pid, registered.data().at("sessionToConfirmed"), sandbox.latestOtp(phone)).code(),
             std::string("LEAD-04"));
}

void TestSandboxStepFour::finalOtpIsChecked()
{
    SandboxHarness sandbox;
    const std::string phone = "0916000011";
    const Session session = sandbox.throughStepThree(phone, "012349000011");
    sandbox.post(personalPath, personalForm(), session.token);
    sandbox.post(servicesPath, changed(servicesBody(false), "userNameRegisterOrlune", "khach0916"), session.token);
    QCOMPARE(sandbox.post(registerOtpPath, nullptr, session.token).envelopeStatus(), std::string("SUCCESS"));
    const std::string otp = sandbox.latestOtp(phone);
    const auto confirm = [&](const std::string &reference, const std::string &code) {
        return sandbox.post(finalConfirmPath, {{"sessionToConfirmed", reference}, {"otp", code}}, session.token);
    };
    QCOMPARE(confirm("another-reference", otp).code(), std::string("OTP-05"));
    const Reply wrong = confirm(session.sessionToConfirmed, wrongOtp(otp));
    QCOMPARE(wrong.code(), std::string("OTP-01"));
    QCOMPARE(wrong.body.at("path").get<std::string>(), std::string(finalConfirmPath));
    sandbox.clock().advance(180);
    QCOMPARE(confirm(session.sessionToConfirmed, otp).code(), std::string("OTP-02"));
    sandbox.post(registerOtpPath, nullptr, session.token);
    const Reply done = confirm(session.sessionToConfirmed, sandbox.latestOtp(phone));
    QCOMPARE(done.envelopeStatus(), std::string("SUCCESS"));
    // An account from a declined special number gets a regular number; nothing to pay.
    QCOMPARE(done.data().at("accountNumber").get<std::string>(), phone);
    QCOMPARE(done.data().at("fee").get<std::string>(), std::string());
    QCOMPARE(done.data().at("cardName").get<std::string>(), std::string());
}

void TestSandboxStepFour::everyCodeSentIsTextedOnTheLog()
{
    SandboxHarness sandbox;
    std::size_t texted = 0;
    // After each request: whether it sent a code, and then the text that must stand for it.
    const auto expectText = [&](bool sent, const std::string &phone = {}, const std::string &purpose = {}) {
        const auto texts = textMessages(sandbox.logText());
        QCOMPARE(texts.size(), texted + (sent ? 1 : 0));
        texted = texts.size();
        if (sent) {
            const std::string expected =
                "SMS to " + phone + ": your code is " + sandbox.latestOtp(phone) + " (" + purpose + ", valid 180 s)";
            QCOMPARE(QString::fromStdString(texts.back()), QString::fromStdString(expected));
        }
    };
    const std::string pid = "012349000013";
    const Reply registered = sandbox.registerPhone("0916000013", pid);
    expectText(true, "0916000013", "REGISTER");
    sandbox.registerPhone("0916000013", pid);
    expectText(true, "0916000013", "REGISTER");
    QCOMPARE(
        sandbox.confirm("0916000013", pid, registered.data().at("sessionToConfirmed"), sandbox.latestOtp("0916000013"))
            .code(),
        std::string("00"));
    expectText(false);
    QCOMPARE(sandbox.registerPhone("0916000014", pid).code(), std::string("LEAD-02"));
    expectText(false);
    QCOMPARE(sandbox.post(updatePhonePath, SandboxHarness::stepOneBody("0916000014", pid)).code(),
             std::string("LEAD-01"));
    expectText(true, "0916000014", "PHONE_CHANGE");

    const Session session = sandbox.throughStepThree("0916000015", "012349000015");
    expectText(true, "0916000015", "REGISTER");
    sandbox.post(personalPath, personalForm(), session.token);
    sandbox.post(servicesPath, changed(servicesBody(false), "userNameRegisterOrlune", "khach0915"), session.token);
    for (int send = 0; send < 2; ++send) {
        QCOMPARE(sandbox.post(registerOtpPath, nullptr, session.token).envelopeStatus(), std::string("SUCCESS"));
        expectText(true, "0916000015", "FINAL");
    }
}

void TestSandboxStepFour::pagesCheckTheirToken()
{
    SandboxHarness sandbox;
    sandbox.send("PUT", "/dev/identity", json{{"forPid", "012349000012"}, {"name", "<script>alert(1)</script>"}}.dump(),
                 {{"Content-Type", "application/json"}});
    const Session session = sandbox.throughStepThree("0916000012", "012349000012");
    const Reply contract = sandbox.get("/contract?token=" + session.token);
    QCOMPARE(contract.status, 200);
    QVERIFY(contract.contentType.find("text/html") == 0);
    QVERIFY(contract.raw.find("&lt;script&gt;alert(1)&lt;/script&gt;") != std::string::npos);
    QVERIFY(contract.raw.find("<script>") == std::string::npos);
    QVERIFY(contract.raw.find("012349000012") != std::string::npos);

    std::string forged = session.token;
    forged[forged.size() - 2] = forged[forged.size() - 2] == 'A' ? 'B' : 'A';
    QCOMPARE(sandbox.get("/contract?token=" + forged).status, 401);
    QCOMPARE(sandbox.get("/contract").status, 401);
    sandbox.clock().advance(1800);
    QCOMPARE(sandbox.get("/contract?token=" + session.token).status, 401);

    const Reply tutorial = sandbox.get("/tutorial");
    QCOMPARE(tutorial.status, 200);
    QVERIFY(tutorial.raw.find("Hướng dẫn") != std::string::npos);
}

// The client's resend on the final OTP screen: a new final code for the same reference, before the
// first one expired; the first code no longer counts and the new one completes the application. The
// run's resend limit (three after the first code) stays within what the sandbox sends.
void TestSandboxStepFour::finalOtpCanBeSentAgain()
{
    SandboxHarness sandbox;
    const std::string phone = "0916000016";
    const Session session = sandbox.throughStepThree(phone, "012349000016");
    sandbox.post(personalPath, personalForm(), session.token);
    sandbox.post(servicesPath, changed(servicesBody(false), "userNameRegisterOrlune", "khach0916b"), session.token);
    std::vector<std::string> codes;
    for (int send = 0; send < 4; ++send) {
        QCOMPARE(sandbox.post(registerOtpPath, nullptr, session.token).envelopeStatus(), std::string("SUCCESS"));
        codes.push_back(sandbox.latestOtp(phone));
        sandbox.clock().advance(30);
    }
    const auto confirm = [&](const std::string &code) {
        return sandbox.post(finalConfirmPath, {{"sessionToConfirmed", session.sessionToConfirmed}, {"otp", code}},
                            session.token);
    };
    if (codes.front() != codes.back()) {
        QCOMPARE(confirm(codes.front()).code(), std::string("OTP-01"));
    }
    const Reply done = confirm(codes.back());
    QCOMPARE(done.envelopeStatus(), std::string("SUCCESS"));
    QCOMPARE(done.data().at("accountNumber").get<std::string>(), phone);
}

QTEST_GUILESS_MAIN(TestSandboxStepFour)
#include "tst_sandbox_step_four.moc"
