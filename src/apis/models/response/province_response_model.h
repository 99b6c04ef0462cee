#pragma once

#include "apis/models/json_codec.h"

#include <QList>
#include <QString>

// The places of the address and branch pickers. Names are shown to the customer; codes go back
// to the service in the forms.

struct BranchInfos {
    QString branchName;
    QString branchCode;
    QString branchType;
    QString branchAddress;

    static const wire::Fields<BranchInfos> &fields()
    {
        static const wire::Fields<BranchInfos> list{{"branchName", &BranchInfos::branchName},
                                                    {"branchCode", &BranchInfos::branchCode},
                                                    {"branchType", &BranchInfos::branchType},
                                                    {"branchAddress", &BranchInfos::branchAddress}};
        return list;
    }

    static BranchInfos fromJson(const wire::Json &json) { return wire::decodeFields<BranchInfos>(json); }
    wire::Json toJson() const { return wire::encodeFields(*this); }
};

struct WardsInfos {
    QString wardName;
    QString wardCode;
    QString wardType;
    QString wardId;

    static const wire::Fields<WardsInfos> &fields()
    {
        static const wire::Fields<WardsInfos> list{{"wardName", &WardsInfos::wardName},
                                                   {"wardCode", &WardsInfos::wardCode},
                                                   {"wardType", &WardsInfos::wardType},
                                                   {"wardId", &WardsInfos::wardId}};
        return list;
    }

    static WardsInfos fromJson(const wire::Json &json) { return wire::decodeFields<WardsInfos>(json); }
    wire::Json toJson() const { return wire::encodeFields(*this); }
};

struct DistrictsInfos {
    QString districtName;
    QString districtCode;
    QString districtType;
    QList<WardsInfos> wardsInfos;
    QList<BranchInfos> branchInfos;

    static const wire::Fields<DistrictsInfos> &fields()
    {
        static const wire::Fields<DistrictsInfos> list{{"districtName", &DistrictsInfos::districtName},
                                                       {"districtCode", &DistrictsInfos::districtCode},
                                                       {"districtType", &DistrictsInfos::districtType}};
        return list;
    }

    static DistrictsInfos fromJson(const wire::Json &json)
    {
        DistrictsInfos district = wire::decodeFields<DistrictsInfos>(json);
        district.wardsInfos = wire::optionalModelList<WardsInfos>(json, "wardsInfos");
        district.branchInfos = wire::optionalModelList<BranchInfos>(json, "branchInfos");
        return district;
    }

    wire::Json toJson() const
    {
        wire::Json json = wire::encodeFields(*this);
        json["wardsInfos"] = wire::encodeList(wardsInfos);
        json["branchInfos"] = wire::encodeList(branchInfos);
        return json;
    }
};

struct ProvinceInfos {
    QString provinceName;
    QString provinceCode;
    QString provinceType;
    QList<DistrictsInfos> districtsInfos;
    QList<BranchInfos> branchInfos;

    static const wire::Fields<ProvinceInfos> &fields()
    {
        static const wire::Fields<ProvinceInfos> list{{"provinceName", &ProvinceInfos::provinceName},
                                                      {"provinceCode", &ProvinceInfos::provinceCode},
                                                      {"provinceType", &ProvinceInfos::provinceType}};
        return list;
    }

    static ProvinceInfos fromJson(const wire::Json &json)
    {
        ProvinceInfos province = wire::decodeFields<ProvinceInfos>(json);
        province.districtsInfos = wire::optionalModelList<DistrictsInfos>(json, "districtsInfos");
        province.branchInfos = wire::optionalModelList<BranchInfos>(json, "branchInfos");
        return province;
    }

    wire::Json toJson() const
    {
        wire::Json json = wire::encodeFields(*this);
        json["districtsInfos"] = wire::encodeList(districtsInfos);
        json["branchInfos"] = wire::encodeList(branchInfos);
        return json;
    }
};

// Answer of both province lists. Unlike most answers it has no "path" or "requestId".
struct ProvinceResponseModel {
    struct Data {
        QList<ProvinceInfos> provinceInfos;

        static Data fromJson(const wire::Json &json)
        {
            return {wire::optionalModelList<ProvinceInfos>(json, "provinceInfos")};
        }

        wire::Json toJson() const { return {{"provinceInfos", wire::encodeList(provinceInfos)}}; }
    };

    QString status;
    QString code;
    QString message;
    Data data;

    static ProvinceResponseModel fromJson(const wire::Json &json)
    {
        using wire::optionalField;
        return {optionalField<QString>(json, "status"), optionalField<QString>(json, "code"),
                optionalField<QString>(json, "message"), wire::model<Data>(json, "data", wire::Presence::Optional)};
    }

    wire::Json toJson() const
    {
        return {{"status", status}, {"code", code}, {"message", message}, {"data", data.toJson()}};
    }
};
