list(APPEND EKYC_CORE_SOURCES
  step_four/ekyc_step_four_notifier.h step_four/ekyc_step_four_notifier.cpp
  step_four/step_four_rules.h step_four/step_four_rules.cpp
  step_four/parts/answers.h step_four/parts/place_fields.h step_four/parts/place_level.h
  step_four/parts/step_four_places.h step_four/parts/step_four_places.cpp
  step_four/parts/card_offer.h step_four/parts/card_offer.cpp
  step_four/parts/four_point_one_form.h step_four/parts/four_point_one_form.cpp
  step_four/parts/four_point_two_form.h step_four/parts/four_point_two_form.cpp
  step_four/parts/introducer_lookup.h step_four/parts/introducer_lookup.cpp
  step_four/parts/final_step.h step_four/parts/final_step.cpp)
list(APPEND EKYC_QML_SOURCES
  step_four/step_four_qml.h)
list(APPEND EKYC_QML_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
list(APPEND EKYC_QML_FILES
  step_four/EKycStepFourPointOne.qml
  step_four/EKycStepFourPointTwo.qml)
# The confirmation and contract screens.
list(APPEND EKYC_CORE_SOURCES
  step_four/confirm/confirmation_links.h step_four/confirm/confirmation_links.cpp
  step_four/contract/contract_address.h step_four/contract/contract_address.cpp)
list(APPEND EKYC_QML_FILES
  step_four/EKycStepFourConfirm.qml
  step_four/EKycContract.qml)
list(APPEND EKYC_QML_SOURCES
  step_four/end_screens_qml.h
  step_four/contract/contract_page.h step_four/contract/contract_page.cpp
  step_four/contract/web_engine_startup.h step_four/contract/web_engine_startup.cpp)
list(APPEND EKYC_QML_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR}/contract)
