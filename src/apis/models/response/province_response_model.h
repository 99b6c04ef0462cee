#pragma once

#include "apis/models/json_codec.h"
#include "apis/models/response/base_response_model.h"

#include <QList>
#include <QString>

namespace ekyc {

// The places of the address and branch pickers. Names are shown to the customer; codes go back
// to the service in the forms. Callers build places by position, so they take no wire::Record.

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
                                                       {"districtType", &DistrictsInfos::districtType},
                                                       {"wardsInfos", &DistrictsInfos::wardsInfos},
                                                       {"branchInfos", &DistrictsInfos::branchInfos}};
        return list;
    }

    static DistrictsInfos fromJson(const wire::Json &json) { return wire::decodeFields<DistrictsInfos>(json); }
    wire::Json toJson() const { return wire::encodeFields(*this); }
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
                                                      {"provinceType", &ProvinceInfos::provinceType},
                                                      {"districtsInfos", &ProvinceInfos::districtsInfos},
                                                      {"branchInfos", &ProvinceInfos::branchInfos}};
        return list;
    }

    static ProvinceInfos fromJson(const wire::Json &json) { return wire::decodeFields<ProvinceInfos>(json); }
    wire::Json toJson() const { return wire::encodeFields(*this); }
};

// Answer of both province lists. Unlike most answers its envelope has no "path" or "requestId".
struct ProvinceResponseModel : wire::Record<ProvinceResponseModel, AnswerOutcome> {
    struct Data : wire::Record<Data> {
        QList<ProvinceInfos> provinceInfos;

        static const wire::Fields<Data> &fields()
        {
            static const wire::Fields<Data> list{{"provinceInfos", &Data::provinceInfos}};
            return list;
        }
    };

    Data data;

    static const wire::Fields<ProvinceResponseModel> &fields()
    {
        return envelopeAndData<ProvinceResponseModel, AnswerOutcome>();
    }
};

} // namespace ekyc
