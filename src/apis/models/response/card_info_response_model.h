#pragma once

#include "apis/models/json_codec.h"
#include "apis/models/response/base_response_model.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ekyc {

// One section of a card's description: a title and its lines.
struct DescriptionNew : wire::Record<DescriptionNew> {
    QString title;
    QStringList content;

    static const wire::Fields<DescriptionNew> &fields()
    {
        static const wire::Fields<DescriptionNew> list{{"title", &DescriptionNew::title},
                                                       {"content", &DescriptionNew::content}};
        return list;
    }
};

// A debit card on offer.
struct EKycCard : wire::Record<EKycCard> {
    QList<DescriptionNew> descriptionNew;
    QString cardType; // sent back as the form's "cardRegister"
    QString title;
    QString urlImg;              // reference of the card picture under the service's card images
    wire::AnyList description{}; // older description lines, of whatever type the service sent

    static const wire::Fields<EKycCard> &fields()
    {
        using M = EKycCard;
        // From "cardType" on, a value of a wrong type only cuts the card short, so that one bad
        // entry does not take the whole offer away; what is left unread stays empty.
        static const wire::Fields<M> list{
            {"descriptionNew", &M::descriptionNew},
            wire::Field<M>::stopping({{"cardType", &M::cardType},
                                      {"title", &M::title},
                                      wire::Unread<QString>{"subTitle"},
                                      {"urlImg", &M::urlImg},
                                      {"description", &M::description},
                                      wire::Unread<QString>{"subTitleNewCard", "descriptionInfoCard",
                                                            "subTitleInfoCard", "instructionLink"}})};
        return list;
    }
};

// Answer of cardInfo: the cards on offer, in the service's order.
struct CardInfoResponseModel : wire::Record<CardInfoResponseModel, BaseResponseModel> {
    struct Data : wire::Record<Data> {
        QList<EKycCard> cards;

        static const wire::Fields<Data> &fields()
        {
            static const wire::Fields<Data> list{{"cards", &Data::cards}};
            return list;
        }
    };

    Data data;

    static const wire::Fields<CardInfoResponseModel> &fields() { return envelopeAndData<CardInfoResponseModel>(); }
};

} // namespace ekyc
