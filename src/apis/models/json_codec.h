#pragma once

#include "apis/api_error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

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
template <> struct WireType<QStringList> {
    static constexpr const char *name = "a list of texts";
    static bool matches(const Json &value)
    {
        return value.is_array() &&
               std::all_of(value.begin(), value.end(), [](const Json &item) { return item.is_string(); });
    }
};
// A list whose items may be of any type; they are kept as they came.
using AnyList = std::vector<Json>;
template <> struct WireType<AnyList> {
    static constexpr const char *name = "a list";
    static bool matches(const Json &value) { return value.is_array(); }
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

namespace detail {
template <typename T> T valueOr(const Json &object, const char *key, Presence presence, T fallback)
{
    const Json *value = present(object, key, presence);
    if (!value)
        return fallback;
    if (!WireType<T>::matches(*value))
        wrongType(key, WireType<T>::name, *value);
    return value->template get<T>();
}
} // namespace detail

template <typename T> T field(const Json &object, const char *key, Presence presence)
{
    return detail::valueOr<T>(object, key, presence, T{});
}

template <typename T> T optionalField(const Json &object, const char *key)
{
    return field<T>(object, key, Presence::Optional);
}

// Keys the module never reads must still hold their type, or the message is not the one it
// claims to be; their values are not kept.
template <typename T> void checkOptionalFields(const Json &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        optionalField<T>(object, key);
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

// A nested object read in place; an absent one is {}.
inline Json optionalObject(const Json &object, const char *key)
{
    const Json *value = detail::present(object, key, Presence::Optional);
    if (!value)
        return Json::object();
    if (!value->is_object())
        detail::wrongType(key, "an object", *value);
    return *value;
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

// One scalar field of a model: its key and the member that holds it. A model lists its fields
// once, in the order they are written on the wire, and decodes and encodes from that one list.
template <typename Model> struct Field {
    template <typename T> Field(const char *wireKey, T Model::*memberPointer) : key(wireKey), member(memberPointer) {}

    const char *key;
    std::variant<QString Model::*, bool Model::*, qint64 Model::*> member;
};

template <typename Model> using Fields = std::vector<Field<Model>>;

// An absent key leaves its member as the model initialises it, which is how the few fields
// whose absence means something other than empty get their meaning.
template <typename Model>
void readFields(const Json &object, Model &model, const Fields<Model> &fields, Presence presence = Presence::Optional)
{
    for (const Field<Model> &field : fields) {
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(model.*member)>;
                model.*member = detail::valueOr<T>(object, field.key, presence, model.*member);
            },
            field.member);
    }
}

template <typename Model> void writeFields(Json &json, const Model &model, const Fields<Model> &fields)
{
    for (const Field<Model> &field : fields)
        std::visit([&](auto member) { json[field.key] = model.*member; }, field.member);
}

// For models whose scalar fields are all listed by their static fields(): the model from the
// listed keys, and the listed keys from the model.
template <typename Model> Model decodeFields(const Json &json, Presence presence = Presence::Optional)
{
    Model model;
    readFields(json, model, Model::fields(), presence);
    return model;
}

template <typename Model> Json encodeFields(const Model &model)
{
    Json json = Json::object();
    writeFields(json, model, Model::fields());
    return json;
}

// Reads fields one after the other until one holds a value of another type than its own; that
// field and every later one keep their defaults, and the message stays decodable. For parts of
// an answer where one mistake of the sender must not cost the customer the whole answer.
class StoppingReader {
public:
    explicit StoppingReader(const Json &object) : m_object(object) {}

    template <typename T> void read(const char *key, T &target)
    {
        if (m_stopped)
            return;
        const Json *value = detail::present(m_object, key, Presence::Optional);
        if (!value)
            return;
        if (!WireType<T>::matches(*value)) {
            m_stopped = true;
            return;
        }
        target = value->template get<T>();
    }

    // A field that is not kept still stops the reading when its type is wrong.
    template <typename T> void check(const char *key)
    {
        T ignored{};
        read(key, ignored);
    }

private:
    const Json &m_object;
    bool m_stopped = false;
};

template <typename Model> Json encodeList(const QList<Model> &models)
{
    Json list = Json::array();
    for (const Model &item : models)
        list.push_back(item.toJson());
    return list;
}

} // namespace wire
