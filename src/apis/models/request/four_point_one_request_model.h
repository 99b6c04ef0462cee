#pragma once

#include "apis/models/json_codec.h"

#include <QString>

namespace ekyc {

// Body of the personal-information form.
struct FourPointOneRequestModel {
    QString gender; // "0" male, "1" female
    bool isUSCitizen = false;
    QString residentialProvince;
    QString residentialProvinceCode;
    QString residentialDistrict;
    QString residentialDistrictCode;
    QString residentialWard;
    QString residentialWardCode;
    QString residentialAddress;
    bool isUseCurAddress = false; // the permanent address is also the current one
    QString currentProvince;
    QString currentDistrict;
    QString currentWard;
    QString currentProvinceCode;
    QString currentDistrictCode;
    QString currentWardCode;
    QString currentAddress;
    QString uses; // account purpose code

    static const wire::Fields<FourPointOneRequestModel> &fields()
    {
        using M = FourPointOneRequestModel;
        static const wire::Fields<M> list{{"gender", &M::gender},
                                          {"isUSCitizen", &M::isUSCitizen},
                                          {"residentialProvince", &M::residentialProvince},
                                          {"residentialProvinceCode", &M::residentialProvinceCode},
                                          {"residentialDistrict", &M::residentialDistrict},
                                          {"residentialDistrictCode", &M::residentialDistrictCode},
                                          {"residentialWard", &M::residentialWard},
                                          {"residentialWardCode", &M::residentialWardCode},
                                          {"residentialAddress", &M::residentialAddress},
                                          {"isUseCurAddress", &M::isUseCurAddress},
                                          {"currentProvince", &M::currentProvince},
                                          {"currentDistrict", &M::currentDistrict},
                                          {"currentWard", &M::currentWard},
                                          {"currentProvinceCode", &M::currentProvinceCode},
                                          {"currentDistrictCode", &M::currentDistrictCode},
                                          {"currentWardCode", &M::currentWardCode},
                                          {"currentAddress", &M::currentAddress},
                                          {"uses", &M::uses}};
        return list;
    }

    static FourPointOneRequestModel fromJson(const wire::Json &json)
    {
        return wire::decodeFields<FourPointOneRequestModel>(json, wire::Presence::Required);
    }
    wire::Json toJson() const { return wire::encodeFields(*this); }
};

} // namespace ekyc
