#include "step_four/components/choose_address/ekyc_searchable_list_model.h"

#include "step_four/components/choose_address/vietnamese_text.h"

namespace ekyc {

EKycSearchableListModel makeSearchableEntry(const QString &code, const QString &name)
{
    // The service may send a name decomposed (each mark after its letter), which the mark removal
    // leaves as it is; composed, it loses its marks and matches what a keyboard types.
    const QString composed = name.normalized(QString::NormalizationForm_C);
    return {code, composed, removeDiacritics(composed)};
}

} // namespace ekyc
