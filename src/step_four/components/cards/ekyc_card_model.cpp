#include "step_four/components/cards/ekyc_card_model.h"

namespace ekyc {

QVariantList EKycCardModel::descriptionNew() const
{
    QVariantList sections;
    for (const DescriptionNew &section : card.descriptionNew)
        sections.append(
            QVariantMap{{QStringLiteral("title"), section.title}, {QStringLiteral("content"), section.content}});
    return sections;
}

QVariantMap EKycCardModel::toMap() const
{
    return {{QStringLiteral("index"), index},
            {QStringLiteral("cardName"), cardName},
            {QStringLiteral("cardDescription"), cardDescription},
            {QStringLiteral("cardImage"), cardImage},
            {QStringLiteral("cardType"), cardType}};
}

QUrl cardImageUrl(const QString &baseUrl, const QString &fileName)
{
    QUrl url(baseUrl + QStringLiteral("user-api/lead-auth/public/api/card/images"));
    url.setQuery(QStringLiteral("fileName=") + QString::fromLatin1(QUrl::toPercentEncoding(fileName)),
                 QUrl::StrictMode);
    return url;
}

QList<EKycCardModel> makeCardModels(const QList<EKycCard> &cards, const QString &baseUrl)
{
    QList<EKycCardModel> models;
    models.reserve(cards.size());
    for (const EKycCard &card : cards) {
        QStringList lines;
        // The older description is a list of texts; anything else in it is not for the customer.
        for (const wire::Json &line : card.description) {
            if (line.is_string())
                lines.append(QString::fromStdString(line.get<std::string>()));
        }
        models.append({int(models.size()), card.title, lines, card.urlImg, card.cardType,
                       cardImageUrl(baseUrl, card.urlImg), card});
    }
    return models;
}

} // namespace ekyc
