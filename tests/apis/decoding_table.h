#pragma once

#include "apis/api_error.h"
#include "apis/models/json_codec.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTest>

#include <functional>

namespace ekyc {

// Table-driven decoder tests: each row is an answer as the service might send it and either
// what the model must make of it or the key its DecodeError must name. What a model made of an
// answer is read back through its own encoder, and a row names only the values it is about.
namespace decoding {

using Decoder = std::function<wire::Json(const wire::Json &)>;

template <typename Model> wire::Json reencoded(const wire::Json &json)
{
    return Model::fromJson(json).toJson();
}

// Every key of an expected object is in the actual one with a matching value; lists match item
// by item and must be as long; anything else must be equal. Returns where they differ.
inline QString mismatch(const wire::Json &actual, const wire::Json &expected,
                        const QString &where = QStringLiteral("$"))
{
    if (expected.is_object()) {
        if (!actual.is_object())
            return where + QStringLiteral(" is not an object");
        for (const auto &[key, value] : expected.items()) {
            const QString path = where + u'.' + QString::fromStdString(key);
            if (!actual.contains(key))
                return path + QStringLiteral(" is missing");
            if (QString problem = mismatch(actual.at(key), value, path); !problem.isEmpty())
                return problem;
        }
        return {};
    }
    if (expected.is_array()) {
        if (!actual.is_array() || actual.size() != expected.size())
            return where + QStringLiteral(" is ") + QString::fromStdString(actual.dump());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (QString problem = mismatch(actual.at(i), expected.at(i), where + QStringLiteral("[%1]").arg(i));
                !problem.isEmpty())
                return problem;
        }
        return {};
    }
    if (actual != expected)
        return where + QStringLiteral(" is ") + QString::fromStdString(actual.dump()) + QStringLiteral(", not ") +
               QString::fromStdString(expected.dump());
    return {};
}

inline void addColumns()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("decodes");
    // Decodes: the values the model must hold. Fails: the key the error must name.
    QTest::addColumn<QByteArray>("expected");
}

inline void decodes(const char *row, const char *model, const QByteArray &answer, const QByteArray &expected)
{
    QTest::newRow(row) << QString::fromLatin1(model) << answer << true << expected;
}

inline void fails(const char *row, const char *model, const QByteArray &answer, const char *key)
{
    QTest::newRow(row) << QString::fromLatin1(model) << answer << false << QByteArray(key);
}

// The body of the test function that uses the columns above.
inline void verifyRow(const QHash<QString, Decoder> &models)
{
    QFETCH(QString, model);
    QFETCH(QByteArray, answer);
    QFETCH(bool, decodes);
    QFETCH(QByteArray, expected);
    const Decoder decoder = models.value(model);
    QVERIFY2(decoder, qPrintable(model));
    const wire::Json json = wire::parseObject(answer);
    if (decodes) {
        const QString problem = mismatch(decoder(json), wire::Json::parse(expected.toStdString()));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        return;
    }
    try {
        const wire::Json decoded = decoder(json);
        QFAIL(qPrintable(QStringLiteral("decoded a message that must not decode: ") +
                         QString::fromStdString(decoded.dump())));
    } catch (const DecodeError &error) {
        QVERIFY2(error.message().contains(u'"' + QString::fromLatin1(expected) + u'"'), qPrintable(error.message()));
    }
}

} // namespace decoding

} // namespace ekyc
