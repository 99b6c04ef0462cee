#pragma once

#include <QString>

#include <optional>

namespace ekyc {

// Where the contract page of the application lives: the service's base URL immediately followed
// by "contract?token=" and the customer's token, nothing added between them. Without a token
// (none stored, or an empty one) there is no page to show.
std::optional<QString> contractAddress(const QString &baseUrl, const std::optional<QString> &token);

// `text` with every occurrence of the token, as it is and as an address would carry it
// percent-encoded, replaced by "<token>": for anything about the contract page that is logged.
QString withoutToken(QString text, const QString &token);

} // namespace ekyc
