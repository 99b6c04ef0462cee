#pragma once

#include "apis/api_error.h"
#include "apis/models/json_codec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace ekyc::StepFourAnswer {

inline const QString success = QStringLiteral("SUCCESS");

// A "FAIL" answer to a load carries no record to draw, only the message the transport has shown;
// taken as a record, it would mark the screen loaded with empty forms and pickers.
template <typename Answer> Answer granted(Answer answer, const char *what)
{
    if (answer.status != success)
        throw ApiError(QStringLiteral("%1 refused: %2").arg(QLatin1String(what), answer.code));
    return answer;
}

inline QJsonDocument toDocument(const wire::Json &json)
{
    return QJsonDocument::fromJson(wire::encode(json));
}

// A record as QML reads it: a map keyed by its wire names; empty when there is none yet.
template <typename Record> QVariantMap toMap(const Record *record)
{
    return record ? toDocument(record->toJson()).object().toVariantMap() : QVariantMap();
}

template <typename T> QVariantList toMaps(const QList<T> &values)
{
    wire::Json list = wire::Json::array();
    for (const T &value : values)
        list.push_back(value.toJson());
    return toDocument(list).array().toVariantList();
}

} // namespace ekyc::StepFourAnswer
