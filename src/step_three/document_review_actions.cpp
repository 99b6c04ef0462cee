#include "step_three/document_review_actions.h"

#include "shell/navigator.h"
#include "shell/routes.h"
#include "step_three/ekyc_step_three_notifier.h"

namespace ekyc {

DocumentReviewActions::DocumentReviewActions(EKycStepThreeNotifier &stepThree, Navigator &navigator, QObject *parent)
    : QObject(parent), _stepThree(stepThree), _navigator(navigator)
{
}

void DocumentReviewActions::retake(bool front)
{
    if (front)
        _stepThree.clearCapturedFrontImage();
    else
        _stepThree.clearCapturedBackImage();
    _navigator.close();
}

void DocumentReviewActions::proceed(bool front)
{
    _navigator.open(
        Routes::screen(front ? Screen::Id::EKycStepThreeBackCamera : Screen::Id::EKycStepThreeLivenessInstruction));
}

} // namespace ekyc
