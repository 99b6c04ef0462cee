#include "utils/money_text.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace ekyc {

namespace {

// "#,##0" in en_US: digits grouped by three with ",", no fraction.
const QLocale &oCcy()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

} // namespace

QString moneyText(const QString &amount, const QString &currency)
{
    bool isNumber = false;
    const double value = amount.toDouble(&isNumber); // C notation, blanks around it allowed
    // std::round takes halves away from zero.
    const double units = std::round(value);
    constexpr double largest = double(std::numeric_limits<qint64>::max() / 2);
    if (!isNumber || !std::isfinite(units) || std::abs(units) > largest)
        return {};
    QString grouped = oCcy().toString(qint64(units));
    grouped.replace(u',', u' ').replace(u'.', u' ');
    return grouped + u' ' + currency;
}

} // namespace ekyc
