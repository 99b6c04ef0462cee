#include "apis/failure_reporter.h"

#include "helpers/toast_helper.h"

namespace ekyc {

const QString FailureReporter::genericMessage = QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau");

void FailureReporter::report(const RequestFailure &failure) const
{
    using Cause = RequestFailure::Cause;
    switch (failure.cause) {
    case Cause::Unreachable:
    case Cause::Undecodable:
        m_toasts.showError(genericMessage);
        return;
    case Cause::Refused:
        m_toasts.showError(failure.refusal.value_or(QString()));
        return;
    case Cause::Status:
        break;
    }
    // A status code other than 200: an upload's answer is still judged by the screen, so the
    // customer gets one error; a GET's refusal names what went wrong, a POST's is not looked at.
    // Either call then fails, which the normal toast says.
    switch (failure.exchange) {
    case Exchange::Upload:
        m_toasts.showError(genericMessage);
        return;
    case Exchange::Read:
        if (failure.refusal)
            m_toasts.showError(*failure.refusal);
        break;
    case Exchange::Send:
        m_toasts.showError(genericMessage);
        break;
    }
    m_toasts.show(genericMessage);
}

} // namespace ekyc
