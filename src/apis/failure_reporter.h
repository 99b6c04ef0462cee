#pragma once

#include "apis/request_failure.h"

#include <QString>

namespace ekyc {

class ToastHelper;

// The one place that tells the customer about a request that failed: it turns the transport's
// finding into the toasts the customer sees. State holders show only their own texts.
class FailureReporter {
public:
    explicit FailureReporter(ToastHelper &toasts) : m_toasts(toasts) {}

    void report(const RequestFailure &failure) const;

    // For the customer, whenever the service could not do what was asked.
    static const QString genericMessage;

private:
    ToastHelper &m_toasts;
};

} // namespace ekyc
