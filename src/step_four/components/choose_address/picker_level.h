#pragma once

#include "step_four/components/choose_address/ekyc_searchable_list_model.h"

#include <QList>
#include <QString>

namespace ekyc {

// One level of a picker (city, district, ward or branch): the name its box shows, the entries its
// list offers (built when first opened) and the code chosen.
struct PickerLevel {
    // What a box shows while nothing is shown as chosen.
    static inline const QString placeholder = QStringLiteral("Chọn ...");

    QString shownName = placeholder;
    QList<EKycSearchableListModel> entries;
    QString code;

    void show(const EKycSearchableListModel &entry)
    {
        code = entry.code;
        shownName = entry.name;
    }
};

} // namespace ekyc
