#pragma once

#include "apis/models/json_codec.h"

#include <QString>

namespace ekyc {

// What register and confirmOTP both tell of the lead: its token, the OTP session, the phone
// numbers on record and where the application stands.
struct LeadSession {
    QString jwt; // the token for every later request; register sends one only when no OTP is needed
    QString sessionToConfirmed;
    QString phoneInput;
    QString phoneDB; // the phone number the service already holds for this identity document
    QString phoneT24;
    QString lastStep; // drives the resume routing together with type
    QString type;
    bool showData = false;

    static const wire::Fields<LeadSession> &fields()
    {
        using S = LeadSession;
        static const wire::Fields<S> list{{"jwt", &S::jwt},
                                          {"sessionToConfirmed", &S::sessionToConfirmed},
                                          {"phoneInput", &S::phoneInput},
                                          {"phoneDB", &S::phoneDB},
                                          {"phoneT24", &S::phoneT24},
                                          {"lastStep", &S::lastStep},
                                          {"type", &S::type},
                                          {"showData", &S::showData}};
        return list;
    }
};

} // namespace ekyc
