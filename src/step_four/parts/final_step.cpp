#include "step_four/parts/final_step.h"

#include "foundation/logging.h"
#include "shell/navigator.h"
#include "shell/routes.h"
#include "step_four/parts/answers.h"

#include <utility>

namespace ekyc {

FinalStep::FinalStep(std::function<StepFourApi()> makeApi, Navigator &navigator, QObject *parent)
    : QObject(parent), m_makeApi(std::move(makeApi)), m_navigator(navigator)
{
}

QCoro::Task<> FinalStep::registerOTPFinalStep()
{
    m_isLoadingRegisterOTP = true;
    Q_EMIT busyChanged();
    bool accepted = false;
    try {
        const BaseResponseModel answer = co_await m_makeApi().registerOTPFinalStep();
        accepted = answer.status == StepFourAnswer::success;
    } catch (const std::exception &error) {
        qCDebug(lcStepFour) << "final OTP request failed:" << error.what();
    }
    m_isLoadingRegisterOTP = false;
    if (accepted)
        m_navigator.open(Routes::otp(OtpType::StepFour, QStringLiteral("LEAD-01")));
    Q_EMIT busyChanged();
}

void FinalStep::confirmFinalStep()
{
    if (!m_isLoadingRegisterOTP)
        registerOTPFinalStep();
}

} // namespace ekyc
