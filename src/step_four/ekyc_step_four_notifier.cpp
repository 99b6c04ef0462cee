#include "step_four/ekyc_step_four_notifier.h"

namespace ekyc {

EKycStepFourNotifier::EKycStepFourNotifier(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_places(dependencies.makeApi), m_cards(dependencies.makeApi, dependencies.baseUrl),
      m_fourPointOne({dependencies.makeApi, m_places, dependencies.navigator, dependencies.toasts}),
      m_fourPointTwo(
          {dependencies.makeApi, m_places, m_cards, dependencies.navigator, dependencies.dialogs, dependencies.toasts}),
      m_introducer(dependencies.makeApi, m_fourPointTwo, dependencies.timers),
      m_finalStep(dependencies.makeApi, dependencies.navigator)
{
    connect(&m_fourPointTwo, &FourPointTwoForm::loadFailedChanged, this,
            &EKycStepFourNotifier::fourPointTwoLoadFailedChanged);
    connect(&m_cards, &CardOffer::loadingChanged, this, &EKycStepFourNotifier::fourPointTwoLoadFailedChanged);
}

void EKycStepFourNotifier::enterFourPointTwo()
{
    m_fourPointTwo.enterFourPointTwo();
    m_cards.getListCards();
}

void EKycStepFourNotifier::retryFourPointTwo()
{
    m_fourPointTwo.retryFourPointTwo();
    m_cards.retry();
}

} // namespace ekyc
