#pragma once

#include "apis/api_error.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <string>

// Texts travel as UTF-8 JSON strings.
namespace nlohmann {
template <> struct adl_serializer<QString> {
    template <typename BasicJson> static void to_json(BasicJson &json, const QString &text)
    {
        json = text.toStdString();
    }
    template <typename BasicJson> static void from_json(const BasicJson &json, QString &text)
    {
        text = QString::fromStdString(json.template get<std::string>());
    }
};
} // namespace nlohmann

// The decoding rules every wire model shares. A key that is missing and a key whose value is
// null mean the same: absent. An absent optional field takes its default; an absent required
// field, or a value of another type than the field's, makes the whole message undecodable.
namespace wire {

using Json = nlohmann::ordered_json;

enum class Presence { Optional, Required };

// How the JSON value of a field of type T is recognised. No conversions: a number where a text
// belongs is as wrong as a missing key, and so is 1.5 where an integer belongs.
template <typename T> struct WireType;
template <> struct WireType<QString> {
    static constexpr const char *name = "a text";
    static bool matches(const Json &value) { return value.is_string(); }
};
template <> struct WireType<bool> {
    static constexpr const char *name = "a flag";
    static bool matches(const Json &value) { return value.is_boolean(); }
};
template <> struct WireType<qint64> {
    static constexpr const char *name = "an integer";
    static bool matches(const Json &value) { return value.is_number_integer(); }
};
template <> struct WireType<double> {
    static constexpr const char *name = "a real number";
    static bool matches(const Json &value) { return value.is_number(); }
};

// The body of an answer as a JSON object; anything else (not UTF-8, not JSON, not an object)
// is a DecodeError.
inline Json parseObject(const QByteArray &bytes)
{
    Json json = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (json.is_discarded())
        throw DecodeError(QStringLiteral("the answer is not UTF-8 JSON"));
    if (!json.is_object())
        throw DecodeError(QStringLiteral("the answer is not a JSON object but %1").arg(json.type_name()));
    return json;
}

inline QByteArray encode(const Json &json)
{
    return QByteArray::fromStdString(json.dump());
}

namespace detail {
// The value under key, or nullptr when it is absent; a required absent key throws.
inline const Json *present(const Json &object, const char *key, Presence presence)
{
    const auto it = object.find(key);
    if (it != object.end() && !it->is_null())
        return &*it;
    if (presence == Presence::Required)
        throw DecodeError(QStringLiteral("the answer lacks the required \"%1\"").arg(QLatin1StringView(key)));
    return nullptr;
}

[[noreturn]] inline void wrongType(const char *key, const char *expected, const Json &value)
{
    throw DecodeError(
        QStringLiteral("\"%1\" must be %2, the answer has %3")
            .arg(QLatin1StringView(key), QLatin1StringView(expected), QLatin1StringView(value.type_name())));
}
} // namespace detail

template <typename T> T field(const Json &object, const char *key, Presence presence)
{
    const Json *value = detail::present(object, key, presence);
    if (!value)
        return T{};
    if (!WireType<T>::matches(*value))
        detail::wrongType(key, WireType<T>::name, *value);
    return value->template get<T>();
}

template <typename T> T optionalField(const Json &object, const char *key)
{
    return field<T>(object, key, Presence::Optional);
}

template <typename T> T requiredField(const Json &object, const char *key)
{
    return field<T>(object, key, Presence::Required);
}

// A nested object decoded by Model::fromJson; an absent optional one decodes as {}.
template <typename Model> Model model(const Json &object, const char *key, Presence presence)
{
    const Json *value = detail::present(object, key, presence);
    if (!value)
        return Model::fromJson(Json::object());
    if (!value->is_object())
        detail::wrongType(key, "an object", *value);
    return Model::fromJson(*value);
}

// A list of nested objects; an absent list is empty.
template <typename Model> QList<Model> optionalModelList(const Json &object, const char *key)
{
    const Json *value = detail::present(object, key, Presence::Optional);
    if (!value)
        return {};
    if (!value->is_array())
        detail::wrongType(key, "a list", *value);
    QList<Model> models;
    models.reserve(qsizetype(value->size()));
    for (const Json &item : *value) {
        if (!item.is_object())
            detail::wrongType(key, "a list of objects", *value);
        models.append(Model::fromJson(item));
    }
    return models;
}

template <typename Model> Json encodeList(const QList<Model> &models)
{
    Json list = Json::array();
    for (const Model &item : models)
        list.push_back(item.toJson());
    return list;
}

} // namespace wire
