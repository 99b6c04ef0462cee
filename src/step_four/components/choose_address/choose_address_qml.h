#pragma once

#include "shell/module_qml.h"
#include "step_four/components/choose_address/choose_address_state.h"
#include "step_four/components/choose_address/choose_branch_state.h"
#include "step_four/components/choose_address/ekyc_searchable_list_model.h"
#include "step_four/components/choose_address/searchable_list_page.h"

namespace ekyc {

// Each picker component makes its own state.
struct ChooseAddressStateForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::ChooseAddressState)
    QML_NAMED_ELEMENT(ChooseAddressState)
};

struct ChooseBranchStateForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::ChooseBranchState)
    QML_NAMED_ELEMENT(ChooseBranchState)
};

struct SearchableListPageForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::SearchableListPage)
    QML_NAMED_ELEMENT(SearchableListPage)
    QML_UNCREATABLE("made by the picker that opens the search page")
};

// The entry a picker reports, readable from QML.
struct EKycSearchableListModelForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::EKycSearchableListModel)
    QML_VALUE_TYPE(eKycSearchableListModel)
};

} // namespace ekyc
