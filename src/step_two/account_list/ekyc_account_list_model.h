#pragma once

#include <QMetaType>
#include <QString>

namespace ekyc {

// One special number on offer.
struct EKycAccountListModel {
    Q_GADGET
    Q_PROPERTY(QString accountNumber MEMBER accountNumber)
    Q_PROPERTY(QString fee MEMBER fee)
    Q_PROPERTY(QString feeOrigional MEMBER feeOrigional)
    Q_PROPERTY(int accountLength MEMBER accountLength)

public:
    QString accountNumber;
    QString fee;           // to pay when opened online, a decimal amount in VND
    QString feeOrigional;  // the reference fee at a branch, shown struck through
    int accountLength = 0; // the length group the number came in

    friend bool operator==(const EKycAccountListModel &, const EKycAccountListModel &) = default;
};

} // namespace ekyc
