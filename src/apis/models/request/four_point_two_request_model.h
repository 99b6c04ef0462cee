#pragma once

#include "apis/models/json_codec.h"

#include <QString>

namespace ekyc {

// Body of the card and services form.
struct FourPointTwoRequestModel {
    QString answerQuestion;
    QString cardRegister; // card type code
    QString daoCode;      // introducer code
    QString emailRegisterOrlune;
    bool isReceiveAtHome = false; // else at the branch below
    bool isRegisterCard = false;
    bool isRegisterCardVirtual = false;
    QString receiveAtHomeDetail;
    QString receiveAtHomeDistrict;
    QString receiveAtHomeDistrictCode;
    QString receiveAtHomeProvince;
    QString receiveAtHomeProvinceCode;
    QString receiveAtHomeWards;
    QString receiveAtHomeWardsCode;
    QString receiveCardBranchCode;
    QString secretQuestion; // security question code
    QString userNameRegisterOrlune;
    QString receiveCardBranchAddress;
    QString receiveCardBranchProvince;
    QString receiveCardBranchProvinceCode;
    QString receiveCardBranchDistrict;
    QString receiveCardBranchDistrictCode;
    QString receiveCardBranchName;

    static const wire::Fields<FourPointTwoRequestModel> &fields()
    {
        using M = FourPointTwoRequestModel;
        static const wire::Fields<M> list{{"answerQuestion", &M::answerQuestion},
                                          {"cardRegister", &M::cardRegister},
                                          {"daoCode", &M::daoCode},
                                          {"emailRegisterOrlune", &M::emailRegisterOrlune},
                                          {"isReceiveAtHome", &M::isReceiveAtHome},
                                          {"isRegisterCard", &M::isRegisterCard},
                                          {"isRegisterCardVirtual", &M::isRegisterCardVirtual},
                                          {"receiveAtHomeDetail", &M::receiveAtHomeDetail},
                                          {"receiveAtHomeDistrict", &M::receiveAtHomeDistrict},
                                          {"receiveAtHomeDistrictCode", &M::receiveAtHomeDistrictCode},
                                          {"receiveAtHomeProvince", &M::receiveAtHomeProvince},
                                          {"receiveAtHomeProvinceCode", &M::receiveAtHomeProvinceCode},
                                          {"receiveAtHomeWards", &M::receiveAtHomeWards},
                                          {"receiveAtHomeWardsCode", &M::receiveAtHomeWardsCode},
                                          {"receiveCardBranchCode", &M::receiveCardBranchCode},
                                          {"secretQuestion", &M::secretQuestion},
                                          {"userNameRegisterOrlune", &M::userNameRegisterOrlune},
                                          {"receiveCardBranchAddress", &M::receiveCardBranchAddress},
                                          {"receiveCardBranchProvince", &M::receiveCardBranchProvince},
                                          {"receiveCardBranchProvinceCode", &M::receiveCardBranchProvinceCode},
                                          {"receiveCardBranchDistrict", &M::receiveCardBranchDistrict},
                                          {"receiveCardBranchDistrictCode", &M::receiveCardBranchDistrictCode},
                                          {"receiveCardBranchName", &M::receiveCardBranchName}};
        return list;
    }

    static FourPointTwoRequestModel fromJson(const wire::Json &json)
    {
        return wire::decodeFields<FourPointTwoRequestModel>(json, wire::Presence::Required);
    }
    wire::Json toJson() const { return wire::encodeFields(*this); }
};

} // namespace ekyc
