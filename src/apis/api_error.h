#pragma once

#include <QString>

#include <stdexcept>

namespace ekyc {

// Every failure of a service call: no network, an unusable status code, an answer that cannot
// be decoded, a store or file that cannot be read. The message is for logs and callers, never
// for the customer, and never carries the token.
class ApiError : public std::runtime_error {
public:
    explicit ApiError(const QString &message) : std::runtime_error(message.toStdString()) {}

    QString message() const { return QString::fromUtf8(what()); }
};

// The answer arrived but is not the message it should be (not UTF-8, not a JSON object, a
// required key missing, a value of another type).
class DecodeError : public ApiError {
public:
    using ApiError::ApiError;
};

} // namespace ekyc
