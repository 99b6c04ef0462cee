#pragma once

#include "apis/models/response/card_info_response_model.h"
#include "apis/step_four_api.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QVariantList>

#include <functional>

namespace ekyc {

// The cards on offer on the 4.2 form, as the service lists them.
class CardOffer : public QObject {
    Q_OBJECT
    // The cards as maps keyed by their wire names, in the service's order.
    Q_PROPERTY(QVariantList listCards READ listCardItems NOTIFY cardsChanged)
    // EKycCardModel values of listCards, with their picture addresses.
    Q_PROPERTY(QVariantList cardModels READ cardModelItems NOTIFY cardsChanged)
    // The list is on its way.
    Q_PROPERTY(bool isLoadingListCards READ isLoadingListCards NOTIFY loadingChanged)
    // The last load ended in a failure.
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY loadingChanged)
    // The service's list came and offers no card.
    Q_PROPERTY(bool offersNoCard READ offersNoCard NOTIFY loadingChanged)

public:
    // `baseUrl`: the service's address, ending with "/": the card pictures are fetched from there.
    CardOffer(std::function<StepFourApi()> makeApi, QString baseUrl, QObject *parent = nullptr);

    const QList<EKycCard> &listCards() const { return m_listCards; }
    bool isLoadingListCards() const { return m_isLoadingListCards; }
    // The last load ended in a failure. Cleared when a load starts.
    bool loadFailed() const { return m_failed; }
    // A list has come, the last load is over, and the list holds no card.
    bool offersNoCard() const { return m_hasListed && !m_isLoadingListCards && m_listCards.isEmpty(); }

    // A failure leaves the list as it was.
    QCoro::Task<> getListCards();
    // Loads again after a failure; ignored otherwise.
    void retry();

Q_SIGNALS:
    void cardsChanged();
    void loadingChanged();

private:
    QVariantList listCardItems() const;
    QVariantList cardModelItems() const;

    std::function<StepFourApi()> m_makeApi;
    QString m_baseUrl;
    QList<EKycCard> m_listCards;
    bool m_isLoadingListCards = false;
    bool m_failed = false;
    bool m_hasListed = false;
};

} // namespace ekyc
