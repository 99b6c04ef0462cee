#pragma once

#include <QString>

#include <optional>

namespace ekyc {

// The "API_REQUEST: " / "API_RESPONSE: " lines of development builds. Answers carry tokens
// (confirmOTP hands out a new one) and bodies the OTP and the customer's identity, so every line
// is scrubbed before it is written: values under token-like, OTP, ID number and name keys of a
// JSON text, and any occurrence of the stored token. A JSON text nested
// deeper than the decoders read is replaced by a mark as a whole.
class DiagnosticLog {
public:
    DiagnosticLog(bool enabled, std::optional<QString> storedToken);

    bool enabled() const { return m_enabled; }
    void request(const QString &text) const;
    void response(const QString &text) const;

private:
    void write(QLatin1StringView prefix, const QString &text) const;

    bool m_enabled;
    std::optional<QString> m_storedToken;
};

} // namespace ekyc
