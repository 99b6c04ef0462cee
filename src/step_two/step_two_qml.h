#pragma once

#include "shell/module_qml.h"
#include "step_two/account_list/account_list_rows.h"
#include "step_two/ekyc_step_two_notifier.h"
#include "step_two/fee_modal/fee_detail_modal_notifier.h"

namespace ekyc {

struct EKycStepTwoNotifierForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::EKycStepTwoNotifier)
    QML_NAMED_ELEMENT(EKycStepTwoNotifier)
    QML_SINGLETON
public:
    static EKycStepTwoNotifier *create(QQmlEngine *engine, QJSEngine *)
    {
        return fromModule<&EKycModule::stepTwoNotifier>(engine);
    }
};

struct FeeDetailModalNotifierForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::FeeDetailModalNotifier)
    QML_NAMED_ELEMENT(FeeDetailModalNotifier)
    QML_SINGLETON
public:
    static FeeDetailModalNotifier *create(QQmlEngine *engine, QJSEngine *)
    {
        return fromModule<&EKycModule::feeDetailModalNotifier>(engine);
    }
};

// The values the step's lists hold, readable from QML and handed back to the holder as they are.
struct EKycAccountListModelForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::EKycAccountListModel)
    QML_VALUE_TYPE(eKycAccountListModel)
};

struct AccountListRowForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::AccountListRow)
    QML_VALUE_TYPE(accountListRow)
};

struct EKycStepTwoSelectButtonModelForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::EKycStepTwoSelectButtonModel)
    QML_VALUE_TYPE(eKycStepTwoSelectButtonModel)
};

struct FeeDetailModelForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::FeeDetailModel)
    QML_VALUE_TYPE(feeDetailModel)
};

} // namespace ekyc
