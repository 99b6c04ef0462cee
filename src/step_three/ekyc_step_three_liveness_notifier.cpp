#include "step_three/ekyc_step_three_liveness_notifier.h"

#include "shell/navigator.h"
#include "shell/routes.h"

namespace ekyc {

EKycStepThreeLivenessNotifier::EKycStepThreeLivenessNotifier(Dependencies dependencies, QObject *parent)
    : ChangeNotifier(parent), m_deps(dependencies)
{
}

void EKycStepThreeLivenessNotifier::setCaptureButtonState(CaptureButtonState state)
{
    m_captureButtonState = state;
    notifyListeners();
    if (state == Processing)
        setUploadPercent(0);
}

void EKycStepThreeLivenessNotifier::setUploadPercent(int percent)
{
    m_uploadPercent = percent;
    Q_EMIT uploadPercentChanged();
}

void EKycStepThreeLivenessNotifier::setLivenessMessage(const QString &message)
{
    m_livenessMessage = message;
    notifyListeners();
}

void EKycStepThreeLivenessNotifier::reset()
{
    m_captureButtonState = NotReady;
    m_livenessMessage.clear();
    notifyListeners();
}

void EKycStepThreeLivenessNotifier::startLiveness()
{
    m_deps.navigator.open(Routes::screen(Screen::Id::EKycStepThreeLiveness));
}

} // namespace ekyc
