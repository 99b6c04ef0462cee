#pragma once

#include "step_two/account_list/ekyc_account_list_model.h"

#include <QList>
#include <QString>

namespace ekyc {

// One row of the special-number table, as it is drawn.
struct AccountListRow {
    Q_GADGET
    Q_PROPERTY(ekyc::EKycAccountListModel account MEMBER account)
    Q_PROPERTY(QString feeText MEMBER feeText)
    Q_PROPERTY(QString feeOrigionalText MEMBER feeOrigionalText)
    Q_PROPERTY(bool enabled MEMBER enabled)
    Q_PROPERTY(bool isLoading MEMBER isLoading)

public:
    EKycAccountListModel account;
    QString feeText;          // "Miễn phí" for a fee of exactly "0"
    QString feeOrigionalText; // always an amount
    bool enabled = true;      // "Chọn" takes presses: no reservation is running
    bool isLoading = false;   // this row's number is being reserved

    friend bool operator==(const AccountListRow &, const AccountListRow &) = default;
};

// The rows of the numbers of the group shown (`shownLength`), in the order of `accounts`, while
// `selectingAccountNumber` is being reserved (empty: none is).
QList<AccountListRow> accountListRows(const QList<EKycAccountListModel> &accounts, int shownLength,
                                      const QString &selectingAccountNumber);

} // namespace ekyc
