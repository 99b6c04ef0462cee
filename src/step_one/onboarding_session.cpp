#include "step_one/onboarding_session.h"

#include <stdexcept>

namespace ekyc {

const QString &OnboardingSession::sessionToConfirmed() const
{
    if (!m_sessionToConfirmed)
        throw std::logic_error("OnboardingSession: sessionToConfirmed read before it was set");
    return *m_sessionToConfirmed;
}

} // namespace ekyc
