#pragma once

#include "apis/models/json_codec.h"
#include "apis/models/response/base_response_model.h"
#include "apis/models/response/lead_addresses.h"

#include <QString>

namespace ekyc {

// The lead as the personal-information form starts from it (answer of get-lead).
struct LeadInfoResponseModel41 : wire::Record<LeadInfoResponseModel41, BaseResponseModel> {
    struct Data : wire::Record<Data, LeadAddresses> {
        QString gender; // "0" male, "1" female
        QString uses;   // account purpose code

        static const wire::Fields<Data> &fields()
        {
            static const wire::Fields<Data> list{{"gender", &Data::gender},
                                                 {LeadAddresses::fields()},
                                                 {"uses", &Data::uses},
                                                 wire::Unread<qint64>{"id"},
                                                 wire::Unread<QString>{"lastStepName", "type", "channel", "isEtb",
                                                                       "daoSale", "t24FullName", "status", "phone",
                                                                       "pid", "email", "dob", "fullName", "createdDate",
                                                                       "updatedDate", "pidIssueDate", "pidIssueLoc"},
                                                 wire::Unread<bool>{"isUSCitizen", "isUseCurAddress"}};
            return list;
        }
    };

    Data data;

    static const wire::Fields<LeadInfoResponseModel41> &fields() { return envelopeAndData<LeadInfoResponseModel41>(); }
};

} // namespace ekyc
