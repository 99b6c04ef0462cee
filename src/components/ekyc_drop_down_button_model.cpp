#include "components/ekyc_drop_down_button_model.h"

namespace ekyc {

QList<EKycDropDownButtonModel> makeDropDownItems(const QList<std::pair<QString, QString>> &namesAndValues)
{
    QList<EKycDropDownButtonModel> items;
    items.reserve(namesAndValues.size());
    for (const auto &[name, value] : namesAndValues)
        items.append({int(items.size()), name, value});
    return items;
}

} // namespace ekyc
