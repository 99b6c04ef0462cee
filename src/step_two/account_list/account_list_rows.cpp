#include "step_two/account_list/account_list_rows.h"

#include "utils/money_text.h"

namespace ekyc {

QList<AccountListRow> accountListRows(const QList<EKycAccountListModel> &accounts, int shownLength,
                                      const QString &selectingAccountNumber)
{
    const bool reserving = !selectingAccountNumber.isEmpty();
    QList<AccountListRow> rows;
    for (const EKycAccountListModel &account : accounts) {
        if (account.accountLength != shownLength)
            continue;
        rows.append({account, account.fee == u"0" ? QStringLiteral("Miễn phí") : moneyText(account.fee),
                     moneyText(account.feeOrigional), !reserving,
                     reserving && selectingAccountNumber == account.accountNumber});
    }
    return rows;
}

} // namespace ekyc
