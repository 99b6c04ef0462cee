#pragma once

#include "apis/api_error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <any>
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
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

namespace ekyc {

// The decoding rules every wire model shares. A key that is missing and a key whose value is
// null mean the same: absent. An absent optional field takes its default; an absent required
// field, or a value of another type than the field's, makes the whole message undecodable.
namespace wire {

using Json = nlohmann::ordered_json;

enum class Presence { Optional, Required };

// How the JSON value of a field of type T is recognised, read and written. No conversions: a
// number where a text belongs is as wrong as a missing key, and so is 1.5 where an integer
// belongs.
template <typename T> struct WireType;

namespace detail {
// A value that JSON holds as it is, once its type is recognised.
template <typename T> struct Plain {
    static T decode(const Json &value, const char *) { return value.template get<T>(); }
    static Json encode(const T &value) { return value; }
};
} // namespace detail

template <> struct WireType<QString> : detail::Plain<QString> {
    static constexpr const char *name = "a text";
    static bool matches(const Json &value) { return value.is_string(); }
};
template <> struct WireType<bool> : detail::Plain<bool> {
    static constexpr const char *name = "a flag";
    static bool matches(const Json &value) { return value.is_boolean(); }
};
// JSON holds an integer as a signed or an unsigned 64-bit value; read into a field whose type
// cannot hold it, it would wrap silently (18446744073709551615 into a qint64 is -1).
template <std::integral T>
requires(!std::same_as<T, bool>) struct WireType<T> : detail::Plain<T> {
    static constexpr const char *name = "an integer in the field's range";
    static bool matches(const Json &value)
    {
        if (value.is_number_unsigned())
            return std::in_range<T>(value.template get<std::uint64_t>());
        return value.is_number_integer() && std::in_range<T>(value.template get<std::int64_t>());
    }
};
template <> struct WireType<double> : detail::Plain<double> {
    static constexpr const char *name = "a real number";
    static bool matches(const Json &value) { return value.is_number(); }
};
template <> struct WireType<QStringList> : detail::Plain<QStringList> {
    static constexpr const char *name = "a list of texts";
    static bool matches(const Json &value)
    {
        return value.is_array() &&
               std::all_of(value.begin(), value.end(), [](const Json &item) { return item.is_string(); });
    }
};
// A list whose items may be of any type; they are kept as they came.
using AnyList = std::vector<Json>;
template <> struct WireType<AnyList> : detail::Plain<AnyList> {
    static constexpr const char *name = "a list";
    static bool matches(const Json &value) { return value.is_array(); }
};

// How deep containers may nest in a text the module reads; the messages themselves nest a few
// levels. Copying, writing and walking a JSON value recurse once per level, so a text nested far
// deeper (two bytes a level) would exhaust a phone's stack wherever it was next walked.
inline constexpr int maxNesting = 64;

// The text as JSON, or a discarded value when it is not UTF-8 JSON. A text nested deeper than
// maxNesting is a DecodeError, found while it is parsed: nlohmann's parser does not recurse.
inline Json parseBounded(const QByteArray &bytes)
{
    const Json::parser_callback_t refuseDeepNesting = [](int enclosing, Json::parse_event_t event, Json &) {
        if (enclosing >= maxNesting &&
            (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start))
            throw DecodeError(QStringLiteral("the text nests deeper than %1 levels").arg(maxNesting));
        return true;
    };
    return Json::parse(bytes.constBegin(), bytes.constEnd(), refuseDeepNesting, false);
}

// The body of an answer as a JSON object; anything else (not UTF-8, not JSON, nested deeper than
// maxNesting, not an object) is a DecodeError.
inline Json parseObject(const QByteArray &bytes)
{
    Json json = parseBounded(bytes);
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

inline Presence stricter(Presence one, Presence other)
{
    return one == Presence::Required || other == Presence::Required ? Presence::Required : Presence::Optional;
}

// How the fields of one object are being read.
struct Reading {
    Presence atLeast = Presence::Optional; // the caller's rule on top of each kept field's own
    bool stopping = false;                 // a value of a wrong type ends the reading instead of failing it
    bool stopped = false;
};
} // namespace detail

// A message that nests in another one: an object that the message decodes itself.
template <typename T>
concept Message = std::same_as<decltype(T::fromJson(std::declval<const Json &>())), T>;

template <Message T> struct WireType<T> {
    static constexpr const char *name = "an object";
    static bool matches(const Json &value) { return value.is_object(); }
    static T decode(const Json &value, const char *) { return T::fromJson(value); }
    static Json encode(const T &message) { return message.toJson(); }
};

template <Message T> struct WireType<QList<T>> {
    static constexpr const char *name = "a list";
    static bool matches(const Json &value) { return value.is_array(); }
    static QList<T> decode(const Json &value, const char *key)
    {
        QList<T> messages;
        messages.reserve(qsizetype(value.size()));
        for (const Json &item : value) {
            if (!item.is_object())
                detail::wrongType(key, "a list of objects", value);
            messages.append(T::fromJson(item));
        }
        return messages;
    }
    static Json encode(const QList<T> &messages)
    {
        Json list = Json::array();
        for (const T &message : messages)
            list.push_back(message.toJson());
        return list;
    }
};

// Keys the module never reads, all of one type. They must still hold their type, or the message
// is not the one it claims to be; their values are not kept and never written.
template <typename T> struct Unread {
    Unread(std::initializer_list<const char *> unreadKeys) : keys(unreadKeys) {}

    std::vector<const char *> keys;
};

template <typename Model> class Field;

// A model lists its fields once, in the order they are written on the wire, and decodes and
// encodes from that one list.
template <typename Model> using Fields = std::vector<Field<Model>>;

// One entry of a model's field list: a key and the member that holds its value, keys that are
// only checked, or a group of fields read by one rule.
template <typename Model> class Field {
public:
    // A kept value: a scalar, a list, a nested message or a list of them. The member may be one
    // of a base of the model.
    template <typename T, typename Owner>
    requires std::derived_from<Model, Owner> Field(const char *key, T Owner::*member,
                                                   Presence presence = Presence::Optional)
        : m_key(key), m_presence(presence), m_typeName(WireType<T>::name), m_member(member),
          m_read([member](const Json &value, const char *valueKey, Model &model) {
              if (!WireType<T>::matches(value))
                  return false;
              model.*member = WireType<T>::decode(value, valueKey);
              return true;
          }),
          m_write([member](Json &json, const char *valueKey, const Model &model) {
              json[valueKey] = WireType<T>::encode(model.*member);
          })
    {
    }

    // Unread keys are optional whatever the rule of the fields around them.
    template <typename T> Field(const Unread<T> &unread)
    {
        for (const char *key : unread.keys) {
            Field field;
            field.m_key = key;
            field.m_typeName = WireType<T>::name;
            // A nested message is decoded, so that its own keys are checked too.
            field.m_read = [](const Json &value, const char *valueKey, Model &) {
                if (!WireType<T>::matches(value))
                    return false;
                WireType<T>::decode(value, valueKey);
                return true;
            };
            m_part.push_back(std::move(field));
        }
    }

    // The fields of a part of the model, such as a base it shares with other messages, in their
    // place. With atLeast Required every kept one of them must be there.
    template <typename Part>
    requires std::derived_from<Model, Part> Field(const Fields<Part> &part, Presence atLeast = Presence::Optional)
        : m_atLeast(atLeast)
    {
        m_part.reserve(part.size());
        for (const Field<Part> &field : part)
            m_part.push_back(Field(field));
    }

    // Fields read one after the other until one holds a value of another type than its own;
    // that field and every later one keep their defaults, and the message stays decodable. For
    // parts of an answer where one mistake of the sender must not cost the customer the whole
    // answer.
    static Field stopping(const Fields<Model> &part)
    {
        Field group(part);
        group.m_stopping = true;
        return group;
    }

    // This group with the field of member required, whatever the group's own rule for it.
    template <typename T, typename Owner> Field requiring(T Owner::*member) const
    {
        Field group = *this;
        const auto it = std::find_if(group.m_part.begin(), group.m_part.end(), [member](const Field &field) {
            const auto *kept = std::any_cast<T Owner::*>(&field.m_member);
            return kept && *kept == member;
        });
        if (it == group.m_part.end())
            throw std::logic_error("the member to require is not one of the group's fields");
        it->m_presence = Presence::Required;
        return group;
    }

    // An absent key leaves its member as the model initialises it, which is how the few fields
    // whose absence means something other than empty get their meaning.
    void read(const Json &object, Model &model, detail::Reading &reading) const
    {
        if (!m_key) {
            detail::Reading inner = reading;
            inner.atLeast = detail::stricter(reading.atLeast, m_atLeast);
            inner.stopping = reading.stopping || m_stopping;
            for (const Field &field : m_part)
                field.read(object, model, inner);
            if (reading.stopping)
                reading.stopped = inner.stopped;
            return;
        }
        if (reading.stopped)
            return;
        const Presence presence = m_write ? detail::stricter(m_presence, reading.atLeast) : Presence::Optional;
        const Json *value = detail::present(object, m_key, presence);
        if (!value || m_read(*value, m_key, model))
            return;
        if (!reading.stopping)
            detail::wrongType(m_key, m_typeName, *value);
        reading.stopped = true;
    }

    void write(Json &json, const Model &model) const
    {
        if (m_write)
            m_write(json, m_key, model);
        for (const Field &field : m_part)
            field.write(json, model);
    }

private:
    template <typename> friend class Field;

    Field() = default;

    // The same field of a base, read into and written from the base's part of the model.
    template <typename Part>
    requires std::derived_from<Model, Part>
    explicit Field(const Field<Part> &field)
        : m_key(field.m_key), m_presence(field.m_presence), m_typeName(field.m_typeName), m_member(field.m_member),
          m_read(field.m_read), m_write(field.m_write), m_atLeast(field.m_atLeast), m_stopping(field.m_stopping)
    {
        m_part.reserve(field.m_part.size());
        for (const Field<Part> &inner : field.m_part)
            m_part.push_back(Field(inner));
    }

    const char *m_key = nullptr; // none for a group
    Presence m_presence = Presence::Optional;
    const char *m_typeName = nullptr;
    std::any m_member; // the member pointer of a kept field, which requiring() looks for
    // False when the value is not of the field's type.
    std::function<bool(const Json &, const char *, Model &)> m_read;
    std::function<void(Json &, const char *, const Model &)> m_write; // none for an unread key
    Fields<Model> m_part;                                             // a group's fields
    Presence m_atLeast = Presence::Optional;
    bool m_stopping = false;
};

// The model from the keys its static fields() lists; with presence Required every kept field of
// the list must be there, not those of the messages nested in it. The list may be one of a base,
// for a message that adds no field to it.
template <typename Model> Model decodeFields(const Json &json, Presence presence = Presence::Optional)
{
    Model model;
    detail::Reading reading{presence};
    for (const auto &field : Model::fields())
        field.read(json, model, reading);
    return model;
}

template <typename Model> Json encodeFields(const Model &model)
{
    Json json = Json::object();
    for (const auto &field : Model::fields())
        field.write(json, model);
    return json;
}

struct NoBase {};

// What a message derives from to be read and written through its field list, so that it declares
// only fields(): Base is the message or part whose fields it extends, presence the rule for the
// whole list. A message its callers build by position cannot take a base (it would be the first
// element to initialise) and calls decodeFields and encodeFields itself.
template <typename Model, typename Base = NoBase, Presence presence = Presence::Optional> struct Record : Base {
    static Model fromJson(const Json &json) { return decodeFields<Model>(json, presence); }
    Json toJson() const { return encodeFields(static_cast<const Model &>(*this)); }
};

} // namespace wire

} // namespace ekyc
