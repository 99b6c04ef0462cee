list(APPEND EKYC_CORE_SOURCES
  step_two/ekyc_step_two_notifier.h step_two/ekyc_step_two_notifier.cpp
  step_two/select_buttons/ekyc_step_two_select_button_model.h
  step_two/account_list/ekyc_account_list_model.h
  step_two/account_list/account_list_rows.h step_two/account_list/account_list_rows.cpp
  step_two/fee_modal/fee_detail_modal_notifier.h step_two/fee_modal/fee_detail_modal_notifier.cpp)
list(APPEND EKYC_QML_FILES
  step_two/EKycStepTwo.qml
  step_two/select_buttons/EKycStepTwoSelectButtons.qml
  step_two/select_buttons/EKycStepTwoSelectButtonAction.qml
  step_two/select_buttons/EKycStepTwoSelectButtonActionNoBg.qml
  step_two/account_list/EKycAccountList.qml
  step_two/account_list/EKycAccountListButton.qml
  step_two/fee_modal/FeeDetailModal.qml)
list(APPEND EKYC_QML_SOURCES
  step_two/step_two_qml.h)
list(APPEND EKYC_QML_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
