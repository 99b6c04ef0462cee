#pragma once

#include "apis/models/json_codec.h"
#include "apis/models/response/base_response_model.h"

#include <QString>

namespace ekyc {

// Answer of the introducer lookup.
struct DAOResponseModel : wire::Record<DAOResponseModel, BaseResponseModel> {
    struct Data : wire::Record<Data> {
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
    };

    Data data;

    static const wire::Fields<DAOResponseModel> &fields() { return envelopeAndData<DAOResponseModel>(); }
};

} // namespace ekyc
