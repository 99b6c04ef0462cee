#pragma once

#include <QString>

namespace ekyc {

// An amount as the service writes it ("38500000.6") the way the customer reads it
// ("38 500 001 VND"): whole units, halves rounded away from zero, grouped by three with
// blanks, then a blank and the currency. A text that is not a decimal number (an empty one
// included) gives an empty text rather than a made-up amount.
QString moneyText(const QString &amount, const QString &currency = QStringLiteral("VND"));

} // namespace ekyc
