#pragma once

#include "apis/models/json_codec.h"
#include "apis/models/response/base_response_model.h"
#include "apis/models/response/lead_addresses.h"

#include <QString>

namespace ekyc {

// The lead as the card and services form starts from it (answer of leadInfo).
struct LeadInfoResponseModel : wire::Record<LeadInfoResponseModel, BaseResponseModel> {
    struct Data : wire::Record<Data, LeadAddresses> {
        QString type; // account type, "SPECIAL" for a reserved special number
        QString phone;
        bool isUseCurAddress = false; // the permanent address is also the current one
        QString accountNumber;
        bool isRegisterCard = false;
        QString cardRegister; // card type code
        bool isRegisterCardVirtual = true;
        QString nameInCard;
        bool isReceiveAtHome = true; // else at the branch below
        QString receiveCardBranchCode;
        QString receiveCardBranchName;
        QString receiveCardBranchAddress;
        QString receiveCardBranchProvince;
        QString receiveCardBranchProvinceCode;
        QString receiveCardBranchDistrict;
        QString receiveCardBranchDistrictCode;
        QString userNameRegisterOrlune;
        bool isKMWUserNamelExist = false; // the lead already holds a user name the customer may edit
        QString emailRegisterOrlune;
        QString secretQuestion = QStringLiteral("SQM"); // security question code
        QString answerQuestion;
        QString daoCode; // introducer code
        QString onlineFeeAmount;
        QString feeCurrency;

        static const wire::Fields<Data> &fields()
        {
            static const wire::Fields<Data> list{
                {"type", &Data::type},
                {"phone", &Data::phone},
                {LeadAddresses::fields()},
                {"isUseCurAddress", &Data::isUseCurAddress},
                {"accountNumber", &Data::accountNumber},
                {"isRegisterCard", &Data::isRegisterCard},
                {"cardRegister", &Data::cardRegister},
                {"isRegisterCardVirtual", &Data::isRegisterCardVirtual},
                {"nameInCard", &Data::nameInCard},
                {"isReceiveAtHome", &Data::isReceiveAtHome},
                {"receiveCardBranchCode", &Data::receiveCardBranchCode},
                {"receiveCardBranchName", &Data::receiveCardBranchName},
                {"receiveCardBranchAddress", &Data::receiveCardBranchAddress},
                {"receiveCardBranchProvince", &Data::receiveCardBranchProvince},
                {"receiveCardBranchProvinceCode", &Data::receiveCardBranchProvinceCode},
                {"receiveCardBranchDistrict", &Data::receiveCardBranchDistrict},
                {"receiveCardBranchDistrictCode", &Data::receiveCardBranchDistrictCode},
                {"userNameRegisterOrlune", &Data::userNameRegisterOrlune},
                {"isKMWUserNamelExist", &Data::isKMWUserNamelExist},
                {"emailRegisterOrlune", &Data::emailRegisterOrlune},
                {"secretQuestion", &Data::secretQuestion},
                {"answerQuestion", &Data::answerQuestion},
                {"daoCode", &Data::daoCode},
                {"onlineFeeAmount", &Data::onlineFeeAmount},
                {"feeCurrency", &Data::feeCurrency},
                wire::Unread<QString>{"id",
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
                                      "pidIssueLoc"},
                wire::Unread<bool>{"isCanRegisterCardVirtual"}};
            return list;
        }
    };

    Data data;

    static const wire::Fields<LeadInfoResponseModel> &fields() { return envelopeAndData<LeadInfoResponseModel>(); }
};

} // namespace ekyc
