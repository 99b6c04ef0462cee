#pragma once

#include "apis/models/response/finish_response_model.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

namespace ekyc {

// One line of the new account's details as the success screen draws it: a label/value pair or,
// when `isSeparator`, a dashed line between the groups.
struct SuccessRow {
    Q_GADGET
    // Stable among the screen's rows: "fullName", "fee", ..., "separator1", "separator2".
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QColor valueColor MEMBER valueColor)
    Q_PROPERTY(bool isSeparator MEMBER isSeparator)

public:
    QString name;
    QString label;
    QString value;
    QColor valueColor;
    bool isSeparator = false;

    friend bool operator==(const SuccessRow &, const SuccessRow &) = default;
};

// The lines of the result box for the service's finish answer, in screen order. A text counts
// as present when it is not empty; absent ones leave their lines out.
QList<SuccessRow> successRows(const FinishResponseModel::Data &result);

} // namespace ekyc
