#pragma once

#include "apis/models/json_codec.h"
#include "apis/models/response/base_response_model.h"

#include <QString>

namespace ekyc {

// Answer of the special-account reservation. Only the envelope's status is acted on; the
// reservation record is kept for completeness of the message.
struct SelectAccountResponseModel : wire::Record<SelectAccountResponseModel, BaseResponseModel> {
    struct Data : wire::Record<Data> {
        qint64 id = 0;
        QString accountNumber;
        QString status;
        QString createdDate;
        QString updatedDate;
        QString alCode;

        static const wire::Fields<Data> &fields()
        {
            static const wire::Fields<Data> list{{"id", &Data::id},
                                                 {"accountNumber", &Data::accountNumber},
                                                 {"status", &Data::status},
                                                 {"createdDate", &Data::createdDate},
                                                 {"updatedDate", &Data::updatedDate},
                                                 {"alCode", &Data::alCode}};
            return list;
        }
    };

    Data data;

    static const wire::Fields<SelectAccountResponseModel> &fields()
    {
        return envelopeAndData<SelectAccountResponseModel>();
    }
};

} // namespace ekyc
