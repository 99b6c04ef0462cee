#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

namespace ekyc {

// One choice of a drop-down. `index` is the choice's position in its list: the drop-down shows
// items[selectedIndex] and reports the picked choice's `index`, so the two must agree.
struct EKycDropDownButtonModel {
    Q_GADGET
    Q_PROPERTY(int index MEMBER index)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString value MEMBER value)

public:
    int index = 0;
    // Shown to the customer.
    QString name;
    // The code the choice stands for ("SALARY", "3-6", ...); only the owner reads it.
    QString value;

    friend bool operator==(const EKycDropDownButtonModel &, const EKycDropDownButtonModel &) = default;
};

// A list whose indices are 0..n-1, from the names and codes in their order.
QList<EKycDropDownButtonModel> makeDropDownItems(const QList<std::pair<QString, QString>> &namesAndValues);

} // namespace ekyc
