#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <utility>

namespace ekyc {

// One choice of a row of check buttons. `index` is its position in the row: the row marks
// items[selectedIndex] and reports the tapped choice, so the two must agree.
struct EKycCheckedButtonModel {
    Q_GADGET
    Q_PROPERTY(int index MEMBER index)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString tag MEMBER tag)

public:
    int index = 0;
    // Shown on the button.
    QString name;
    // The value the choice carries ("0", "true", "branch"); only the owner reads it.
    QString tag;

    QVariantMap toMap() const;

    friend bool operator==(const EKycCheckedButtonModel &, const EKycCheckedButtonModel &) = default;
};

// A row whose indices are 0..n-1, from the names and tags in their order.
QList<EKycCheckedButtonModel> makeCheckedButtons(const QList<std::pair<QString, QString>> &namesAndTags);

} // namespace ekyc
