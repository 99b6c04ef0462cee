#include "step_four/components/checked_buttons/ekyc_checked_button_model.h"

namespace ekyc {

QVariantMap EKycCheckedButtonModel::toMap() const
{
    return {{QStringLiteral("index"), index}, {QStringLiteral("name"), name}, {QStringLiteral("tag"), tag}};
}

QList<EKycCheckedButtonModel> makeCheckedButtons(const QList<std::pair<QString, QString>> &namesAndTags)
{
    QList<EKycCheckedButtonModel> row;
    row.reserve(namesAndTags.size());
    for (const auto &[name, tag] : namesAndTags)
        row.append({int(row.size()), name, tag});
    return row;
}

} // namespace ekyc
