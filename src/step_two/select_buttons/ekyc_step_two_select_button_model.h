#pragma once

#include <QMetaType>
#include <QString>

namespace ekyc {

// One length group of a special-number search: a button of the group row.
struct EKycStepTwoSelectButtonModel {
    Q_GADGET
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString value MEMBER value)

public:
    int id = 0;    // position in the row, from 0 in the order the groups were found
    QString name;  // the button's caption
    QString value; // the account-number length, as decimal text

    friend bool operator==(const EKycStepTwoSelectButtonModel &, const EKycStepTwoSelectButtonModel &) = default;
};

} // namespace ekyc
