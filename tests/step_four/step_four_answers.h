#pragma once

// What the onboarding service answers to the step-four requests, for the tests of the state
// holder and of the screens.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

namespace ekyc {

namespace StepFourAnswers {

inline const QByteArray lead41Path = "/user-api/lead-auth/private/api/get-lead";
inline const QByteArray lead42Path = "/user-api/lead-auth/private/api/leadInfo";
inline const QByteArray placesPath = "/user-api/static/province/find-all?hasBranch=false";
inline const QByteArray branchPlacesPath = "/user-api/static/province/find-all?hasBranch=true";
inline const QByteArray cardsPath = "/user-api/lead-auth/private/api/cardInfo";
inline const QByteArray daoPath = "/user-api/lead-auth/private/api/daoInfo?daoNumber=";
inline const QByteArray fourPointOnePath = "/user-api/lead-auth/private/api/additional/information";
inline const QByteArray fourPointTwoPath = "/user-api/lead-auth/private/api/stepFourSubmit";
inline const QByteArray registerOtpPath = "/user-api/lead-auth/private/api/registerOTP";

inline const QByteArray accepted = R"({"status":"SUCCESS","code":"","message":""})";
inline const QByteArray refused = R"({"status":"FAIL","code":"REQ-02","message":"Thông tin không hợp lệ"})";

inline QByteArray answer(const QJsonObject &data)
{
    return QJsonDocument(QJsonObject{{"status", "SUCCESS"}, {"data", data}}).toJson(QJsonDocument::Compact);
}

inline QJsonObject addresses()
{
    return {
        {"residentialAddress", "12 Hàng Bạc"}, {"residentialWard", "Hàng Bạc"},    {"residentialWardCode", "00070"},
        {"residentialDistrict", "Hoàn Kiếm"},  {"residentialDistrictCode", "002"}, {"residentialProvince", "Hà Nội"},
        {"residentialProvinceCode", "01"},     {"currentAddress", "5 Lê Lợi"},     {"currentWard", "Bến Nghé"},
        {"currentWardCode", "26740"},          {"currentDistrict", "Quận 1"},      {"currentDistrictCode", "760"},
        {"currentProvince", "Hồ Chí Minh"},    {"currentProvinceCode", "79"}};
}

inline QByteArray lead41(const QString &gender = "1", const QString &uses = "SALARY")
{
    QJsonObject data = addresses();
    data.insert("gender", gender);
    data.insert("uses", uses);
    return answer(data);
}

inline QJsonObject lead42Data()
{
    QJsonObject data = addresses();
    for (const auto &[key, value] :
         std::initializer_list<std::pair<const char *, QJsonValue>>{{"type", "NORMAL"},
                                                                    {"phone", "0912345678"},
                                                                    {"isUseCurAddress", true},
                                                                    {"isRegisterCard", true},
                                                                    {"cardRegister", "LEAD_CARD"},
                                                                    {"isRegisterCardVirtual", true},
                                                                    {"isReceiveAtHome", true},
                                                                    {"receiveCardBranchCode", "VN0010001"},
                                                                    {"receiveCardBranchName", "Chi nhánh Ba Đình"},
                                                                    {"receiveCardBranchAddress", "1 Đội Cấn"},
                                                                    {"receiveCardBranchProvince", "Hà Nội"},
                                                                    {"receiveCardBranchProvinceCode", "01"},
                                                                    {"receiveCardBranchDistrict", "Ba Đình"},
                                                                    {"receiveCardBranchDistrictCode", "001"},
                                                                    {"userNameRegisterOrlune", "nguyenvana"},
                                                                    {"isKMWUserNamelExist", true},
                                                                    {"emailRegisterOrlune", "a@b.vn"},
                                                                    {"secretQuestion", "SQS"},
                                                                    {"answerQuestion", "Kim Liên"},
                                                                    {"daoCode", "D01"}})
        data.insert(key, value);
    return data;
}

inline QByteArray places(const QString &province)
{
    return answer({{"provinceInfos", QJsonArray{QJsonObject{{"provinceName", province}, {"provinceCode", "01"}}}}});
}

inline QByteArray cards(const QStringList &types)
{
    QJsonArray list;
    for (const QString &type : types)
        list.append(QJsonObject{{"cardType", type}, {"title", "Thẻ " + type}});
    return answer({{"cards", list}});
}

// Hà Nội with two districts and a branch in each, Hồ Chí Minh with one: enough for every level
// of both pickers.
inline QByteArray richPlaces()
{
    const auto branch = [](const char *code, const char *name, const char *address) {
        return QJsonObject{{"branchCode", code}, {"branchName", name}, {"branchAddress", address}};
    };
    const auto ward = [](const char *code, const char *name) {
        return QJsonObject{{"wardCode", code}, {"wardName", name}};
    };
    const QJsonObject baDinh{{"districtCode", "001"},
                             {"districtName", "Ba Đình"},
                             {"wardsInfos", QJsonArray{ward("00001", "Phúc Xá")}},
                             {"branchInfos", QJsonArray{branch("VN0010001", "Chi nhánh Ba Đình", "1 Đội Cấn")}}};
    const QJsonObject hoanKiem{{"districtCode", "002"},
                               {"districtName", "Hoàn Kiếm"},
                               {"wardsInfos", QJsonArray{ward("00070", "Hàng Bạc")}},
                               {"branchInfos", QJsonArray{branch("VN0010002", "Chi nhánh Hoàn Kiếm", "2 Hàng Bài")}}};
    const QJsonObject quanMot{{"districtCode", "760"},
                              {"districtName", "Quận 1"},
                              {"wardsInfos", QJsonArray{ward("26740", "Bến Nghé")}},
                              {"branchInfos", QJsonArray{branch("VN0790001", "Chi nhánh Sài Gòn", "5 Lê Lợi")}}};
    const QJsonObject hanoi{{"provinceCode", "01"},
                            {"provinceName", "Hà Nội"},
                            {"districtsInfos", QJsonArray{baDinh, hoanKiem}},
                            {"branchInfos", QJsonArray{branch("VN0010001", "Chi nhánh Ba Đình", "1 Đội Cấn"),
                                                       branch("VN0010002", "Chi nhánh Hoàn Kiếm", "2 Hàng Bài")}}};
    const QJsonObject hcm{{"provinceCode", "79"},
                          {"provinceName", "Hồ Chí Minh"},
                          {"districtsInfos", QJsonArray{quanMot}},
                          {"branchInfos", QJsonArray{branch("VN0790001", "Chi nhánh Sài Gòn", "5 Lê Lợi")}}};
    return answer({{"provinceInfos", QJsonArray{hanoi, hcm}}});
}

// `count` cards, CARD_0 ..., each with its picture file CARD_<n>.png, two description lines and
// one titled section.
inline QByteArray cardOffer(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        const QString type = QStringLiteral("CARD_%1").arg(i);
        list.append(QJsonObject{
            {"cardType", type},
            {"title", QStringLiteral("Thẻ %1").arg(i)},
            {"urlImg", type + QStringLiteral(".png")},
            {"description", QJsonArray{"Rút tiền miễn phí", "Thanh toán quốc tế"}},
            {"descriptionNew", QJsonArray{QJsonObject{{"title", "Tiện ích"},
                                                      {"content", QJsonArray{"Hoàn tiền 1%", "Miễn phí năm đầu"}}}}}});
    }
    return answer({{"cards", list}});
}

// A small card picture as PNG bytes.
inline QByteArray pictureBytes()
{
    QImage picture(34, 21, QImage::Format_RGB32);
    picture.fill(QColor(0, 183, 79));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

} // namespace StepFourAnswers

} // namespace ekyc
