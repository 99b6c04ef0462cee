#include "step_four/parts/card_offer.h"

#include "foundation/logging.h"
#include "step_four/components/cards/ekyc_card_model.h"
#include "step_four/parts/answers.h"
#include "utils/variant_list.h"

#include <utility>

namespace ekyc {

CardOffer::CardOffer(std::function<StepFourApi()> makeApi, QString baseUrl, QObject *parent)
    : QObject(parent), m_makeApi(std::move(makeApi)), m_baseUrl(std::move(baseUrl))
{
}

QCoro::Task<> CardOffer::getListCards()
{
    m_isLoadingListCards = true;
    m_failed = false;
    Q_EMIT loadingChanged();
    try {
        const CardInfoResponseModel answer = co_await m_makeApi().getListCards();
        m_listCards = StepFourAnswer::granted(answer, "the card list").data.cards;
        m_hasListed = true;
        Q_EMIT cardsChanged();
    } catch (const std::exception &error) {
        qCDebug(lcStepFour) << "card list load failed:" << error.what();
        m_failed = true;
    }
    // Also after a failure: the card area does not wait for a list that will not come.
    m_isLoadingListCards = false;
    Q_EMIT loadingChanged();
}

void CardOffer::retry()
{
    if (m_failed)
        getListCards();
}

QVariantList CardOffer::listCardItems() const
{
    return StepFourAnswer::toMaps(m_listCards);
}

QVariantList CardOffer::cardModelItems() const
{
    return toVariantList(makeCardModels(m_listCards, m_baseUrl));
}

} // namespace ekyc
