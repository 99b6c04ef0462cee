#include "step_four/components/choose_address/ekyc_searchable_list_model.h"

#include "step_four/components/choose_address/vietnamese_text.h"

namespace ekyc {

EKycSearchableListModel makeSearchableEntry(const QString &code, const QString &name)
{
    return {code, name, removeDiacritics(name)};
}

} // namespace ekyc
