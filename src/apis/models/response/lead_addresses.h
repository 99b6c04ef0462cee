#pragma once

#include "apis/models/json_codec.h"

#include <QString>

namespace ekyc {

// The permanent and the current address of a lead, as both lead answers carry them: the detail
// line, then the ward, district and province, each by name and code.
struct LeadAddresses {
    QString residentialAddress;
    QString residentialWard;
    QString residentialWardCode;
    QString residentialDistrict;
    QString residentialDistrictCode;
    QString residentialProvince;
    QString residentialProvinceCode;
    QString currentAddress;
    QString currentWard;
    QString currentWardCode;
    QString currentDistrict;
    QString currentDistrictCode;
    QString currentProvince;
    QString currentProvinceCode;

    static const wire::Fields<LeadAddresses> &fields()
    {
        using A = LeadAddresses;
        static const wire::Fields<A> list{{"residentialAddress", &A::residentialAddress},
                                          {"residentialWard", &A::residentialWard},
                                          {"residentialWardCode", &A::residentialWardCode},
                                          {"residentialDistrict", &A::residentialDistrict},
                                          {"residentialDistrictCode", &A::residentialDistrictCode},
                                          {"residentialProvince", &A::residentialProvince},
                                          {"residentialProvinceCode", &A::residentialProvinceCode},
                                          {"currentAddress", &A::currentAddress},
                                          {"currentWard", &A::currentWard},
                                          {"currentWardCode", &A::currentWardCode},
                                          {"currentDistrict", &A::currentDistrict},
                                          {"currentDistrictCode", &A::currentDistrictCode},
                                          {"currentProvince", &A::currentProvince},
                                          {"currentProvinceCode", &A::currentProvinceCode}};
        return list;
    }
};

} // namespace ekyc
