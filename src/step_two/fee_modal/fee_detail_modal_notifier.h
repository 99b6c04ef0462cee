#pragma once

#include "foundation/change_notifier.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantList>

namespace ekyc {

// One package of the fee schedule of special numbers.
struct FeeDetailModel {
    Q_GADGET
    Q_PROPERTY(int index MEMBER index)
    Q_PROPERTY(QString packageName MEMBER packageName)
    Q_PROPERTY(QString packageNameDescription MEMBER packageNameDescription)
    Q_PROPERTY(QString fee MEMBER fee)
    Q_PROPERTY(QString feeOrigional MEMBER feeOrigional)
    Q_PROPERTY(QString example MEMBER example)

public:
    int index = 0; // from 1; odd rows are white, even ones grey
    QString packageName;
    QString packageNameDescription; // the lengths the package covers
    QString fee;                    // the fee band
    QString feeOrigional;           // the band before discount, shown struck through
    QString example;                // example numbers, possibly over several lines

    friend bool operator==(const FeeDetailModel &, const FeeDetailModel &) = default;
};

// The fixed fee schedule of the fee detail modal. The fee of one number comes from the
// service; this schedule does not.
class FeeDetailModalNotifier : public ekyc::ChangeNotifier {
    Q_OBJECT
    // FeeDetailModel values.
    Q_PROPERTY(QVariantList lstFeeDetailModel READ feeDetailItems NOTIFY changed)

public:
    using ChangeNotifier::ChangeNotifier;

    const QList<FeeDetailModel> &lstFeeDetailModel() const { return m_lstFeeDetailModel; }

    // Puts the four packages in place of whatever the list held, so that every opening of the
    // modal shows exactly four rows.
    Q_INVOKABLE void initLstFeeDetailModel();
    // The background of the row of package `index`.
    Q_INVOKABLE QColor rowBackground(int index) const;

private:
    QVariantList feeDetailItems() const;

    QList<FeeDetailModel> m_lstFeeDetailModel;
};

} // namespace ekyc
