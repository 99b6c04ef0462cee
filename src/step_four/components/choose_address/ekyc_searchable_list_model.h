#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

namespace ekyc {

// One entry of a searchable list: a province, district, ward or branch.
struct EKycSearchableListModel {
    Q_GADGET
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString unsignedName MEMBER unsignedName)

public:
    // The place's code, what the forms send back to the service.
    QString code;
    // Shown to the customer; in composed form (NFC) when made by makeSearchableEntry.
    QString name;
    // `name` without its Vietnamese diacritics, so a search typed without marks finds it.
    QString unsignedName;

    friend bool operator==(const EKycSearchableListModel &, const EKycSearchableListModel &) = default;
};

// An entry whose name is brought to composed form (NFC) and whose unsigned name is made from it.
EKycSearchableListModel makeSearchableEntry(const QString &code, const QString &name);

} // namespace ekyc
