#pragma once

#include "apis/models/json_codec.h"
#include "apis/models/response/base_response_model.h"

#include <QString>

namespace ekyc {

// Answer to the upload of the identity document's back.
struct CaptureBackResponseModel : wire::Record<CaptureBackResponseModel, BaseResponseModel> {
    struct Data : wire::Record<Data> {
        QString issueDate; // as the service writes it
        QString issueLoc;
        QString type; // document kind as the service names it

        static const wire::Fields<Data> &fields()
        {
            static const wire::Fields<Data> list{
                {"issueDate", &Data::issueDate}, {"issueLoc", &Data::issueLoc}, {"type", &Data::type}};
            return list;
        }
    };

    Data data;

    // Only this exact status refuses the back, unlike the front.
    bool isRefused() const { return status == u"FAIL"; }

    static const wire::Fields<CaptureBackResponseModel> &fields()
    {
        return envelopeAndData<CaptureBackResponseModel>();
    }
};

} // namespace ekyc
