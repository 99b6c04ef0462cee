#pragma once

#include "ekyc/export.h"

#include <QString>

namespace ekyc {

// The "event" method channel to the host app: one call per event, the method name is the event's
// name and the single argument its text ("registration_start" with "", "step_three" with
// "step three front camera"). The module does not wait for the host and nothing it does depends
// on the answer: a host without a handler simply returns, and an exception thrown from invoke()
// is caught and only logged. Called on the thread that runs the flow.
class EKYC_EXPORT HostChannel {
public:
    virtual ~HostChannel() = default;
    virtual void invoke(const QString &method, const QString &argument) = 0;
};

} // namespace ekyc
