#pragma once

#include "apis/models/json_codec.h"
#include "apis/models/response/base_response_model.h"

#include <QList>
#include <QString>
#include <QStringList>

// One section of a card's description: a title and its lines.
struct DescriptionNew {
    QString title;
    QStringList content;

    static DescriptionNew fromJson(const wire::Json &json)
    {
        return {wire::optionalField<QString>(json, "title"), wire::optionalField<QStringList>(json, "content")};
    }

    wire::Json toJson() const { return {{"title", title}, {"content", content}}; }
};

// A debit card on offer.
struct EKycCard {
    QList<DescriptionNew> descriptionNew;
    QString cardType; // sent back as the form's "cardRegister"
    QString title;
    QString urlImg;              // reference of the card picture under the service's card images
    wire::AnyList description{}; // older description lines, of whatever type the service sent

    // From "cardType" on, a value of a wrong type only cuts the card short, so that one bad entry
    // does not take the whole offer away; what is left unread stays empty.
    static EKycCard fromJson(const wire::Json &json)
    {
        EKycCard card;
        card.descriptionNew = wire::optionalModelList<DescriptionNew>(json, "descriptionNew");
        wire::StoppingReader reader(json);
        reader.read("cardType", card.cardType);
        reader.read("title", card.title);
        reader.check<QString>("subTitle");
        reader.read("urlImg", card.urlImg);
        reader.read("description", card.description);
        for (const char *key : {"subTitleNewCard", "descriptionInfoCard", "subTitleInfoCard", "instructionLink"})
            reader.check<QString>(key);
        return card;
    }

    wire::Json toJson() const
    {
        return {{"descriptionNew", wire::encodeList(descriptionNew)},
                {"cardType", cardType},
                {"title", title},
                {"urlImg", urlImg},
                {"description", description}};
    }
};

// Answer of cardInfo: the cards on offer, in the service's order.
struct CardInfoResponseModel : BaseResponseModel {
    struct Data {
        QList<EKycCard> cards;

        static Data fromJson(const wire::Json &json) { return {wire::optionalModelList<EKycCard>(json, "cards")}; }

        wire::Json toJson() const { return {{"cards", wire::encodeList(cards)}}; }
    };

    Data data;

    static CardInfoResponseModel fromJson(const wire::Json &json)
    {
        return {BaseResponseModel::fromJson(json), wire::model<Data>(json, "data", wire::Presence::Optional)};
    }

    wire::Json toJson() const { return BaseResponseModel::toJson(data.toJson()); }
};
