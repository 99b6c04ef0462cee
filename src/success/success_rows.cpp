#include "success/success_rows.h"

#include "components/component_rules.h"

namespace ekyc {

namespace {

SuccessRow pair(const char *name, const QString &label, const QString &value, const QColor &colour = Palette::kText)
{
    return {QString::fromLatin1(name), label, value, colour, false};
}

SuccessRow separator(const char *name)
{
    return {QString::fromLatin1(name), {}, {}, {}, true};
}

} // namespace

QList<SuccessRow> successRows(const FinishResponseModel::Data &result)
{
    QList<SuccessRow> rows{pair("fullName", QStringLiteral("Họ và tên"), result.fullName),
                           pair("accountNumber", QStringLiteral("Số tài khoản"), result.accountNumber)};
    // The service formats the fee itself; only the currency is added.
    if (!result.fee.isEmpty())
        rows.append(
            pair("fee", QStringLiteral("Phí mở tài khoản"), result.fee + QStringLiteral(" VND"), Palette::kAccent));
    if (!result.van.isEmpty())
        rows.append(pair("van", QStringLiteral("Số tài khoản thu phí"), result.van));
    if (!result.timeOfHolding.isEmpty())
        rows.append(pair("timeOfHolding", QStringLiteral("Giao dịch cần thanh toán trước "), result.timeOfHolding,
                         Palette::kError));
    rows.append(separator("separator1"));
    if (!result.zarUserName.isEmpty())
        rows.append(pair("zarUserName", QStringLiteral("Tên đăng nhập SorvikORLUNE"), result.zarUserName));
    rows.append(pair("limit", QStringLiteral("Hạn mức giao dịch"), QStringLiteral("100.000.000 VND/Tháng")));
    rows.append(pair("cardName", QStringLiteral("Thẻ đăng ký"),
                     result.cardName.isEmpty() ? QStringLiteral("Không đăng ký") : result.cardName));
    rows.append(separator("separator2"));
    // A delivery address means nothing without a card to deliver.
    if (!result.cardName.isEmpty() && !result.addressReceiveCard.isEmpty())
        rows.append(pair("addressReceiveCard", QStringLiteral("Địa chỉ nhận thẻ"), result.addressReceiveCard));
    // The branch is left out when it is where the card goes anyway, in whatever letter case.
    if (!result.addressBranch.isEmpty() &&
        result.addressBranch.compare(result.addressReceiveCard, Qt::CaseInsensitive) != 0)
        rows.append(pair("addressBranch", QStringLiteral("Chi nhánh giao dịch"), result.addressBranch));
    return rows;
}

} // namespace ekyc
