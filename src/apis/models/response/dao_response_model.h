#pragma once

#include "apis/models/json_codec.h"
#include "apis/models/response/base_response_model.h"

#include <QString>

namespace ekyc {

// Answer of the introducer lookup.
struct DAOResponseModel : BaseResponseModel {
    struct Data {
        QString name; // empty when the service knows no introducer by that code

        static const wire::Fields<Data> &fields()
        {
            static const wire::Fields<Data> list{{"name", &Data::name},
                                                 wire::Unread<qint64>{"id"},
                                                 wire::Unread<QString>{"area", "deliveryPoint", "deptLevel",
                                                                       "deptParent", "misId", "HHCompany", "HHBName",
                                                                       "LDCoCode"}};
            return list;
        }

        static Data fromJson(const wire::Json &json) { return wire::decodeFields<Data>(json); }
        wire::Json toJson() const { return wire::encodeFields(*this); }
    };

    Data data;

    static const wire::Fields<DAOResponseModel> &fields() { return withData<DAOResponseModel>(); }
    static DAOResponseModel fromJson(const wire::Json &json) { return wire::decodeFields<DAOResponseModel>(json); }
    wire::Json toJson() const { return wire::encodeFields(*this); }
};

} // namespace ekyc
