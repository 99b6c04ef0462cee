#pragma once

#include "apis/models/json_codec.h"
#include "apis/models/response/base_response_model.h"

#include <QString>

namespace ekyc {

// Answer to the upload of the identity document's front: what the service read from it.
struct CaptureFrontResponseModel : wire::Record<CaptureFrontResponseModel, BaseResponseModel> {
    struct Data : wire::Record<Data> {
        QString pid; // identity document number
        QString name;
        QString dob; // as the service writes it
        QString doe; // as the service writes it
        QString address;
        QString message; // about the reading

        static const wire::Fields<Data> &fields()
        {
            static const wire::Fields<Data> list{
                {"pid", &Data::pid},
                {"name", &Data::name},
                {"dob", &Data::dob},
                {"doe", &Data::doe},
                {"address", &Data::address},
                {"message", &Data::message},
                wire::Unread<qint64>{"code"},
                wire::Unread<QString>{"croppedImage", "home", "nationality", "phone", "requestId",
                                      "residentialDistrict", "residentialDistrictCode", "residentialProvince",
                                      "residentialProvinceCode", "residentialStreet", "residentialWard",
                                      "residentialWardCode", "sessionId", "sex", "type", "typeNew"}};
            return list;
        }
    };

    Data data;

    // Refused whatever case "FAIL" is written in; the back's rule is exact.
    bool isRefused() const { return status.toUpper() == u"FAIL"; }

    static const wire::Fields<CaptureFrontResponseModel> &fields()
    {
        return envelopeAndData<CaptureFrontResponseModel>();
    }
};

} // namespace ekyc
