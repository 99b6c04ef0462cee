#pragma once

#include "apis/models/response/card_info_response_model.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

namespace ekyc {

// One card on offer as the card components draw it.
struct EKycCardModel {
    Q_GADGET
    Q_PROPERTY(int index MEMBER index)
    Q_PROPERTY(QString cardName MEMBER cardName)
    Q_PROPERTY(QStringList cardDescription MEMBER cardDescription)
    Q_PROPERTY(QString cardImage MEMBER cardImage)
    Q_PROPERTY(QString cardType MEMBER cardType)
    Q_PROPERTY(QUrl imageUrl MEMBER imageUrl)
    // The card's titled description sections, as maps with "title" and "content" (a list of lines).
    Q_PROPERTY(QVariantList descriptionNew READ descriptionNew)

public:
    int index = 0;
    QString cardName;
    QStringList cardDescription;
    // The picture's file name on the service.
    QString cardImage;
    // What the form sends when this card is chosen.
    QString cardType;
    // Where the picture is fetched from.
    QUrl imageUrl;
    EKycCard card;

    QVariantList descriptionNew() const;
    // The model without the card record, keyed by the field names.
    QVariantMap toMap() const;
};

// The models of the cards in offer order, their pictures under the service at `baseUrl` (which
// ends with "/").
QList<EKycCardModel> makeCardModels(const QList<EKycCard> &cards, const QString &baseUrl);

// The address of a card picture: the file name is one query value, whatever it holds.
QUrl cardImageUrl(const QString &baseUrl, const QString &fileName);

} // namespace ekyc
