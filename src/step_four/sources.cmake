list(APPEND EKYC_CORE_SOURCES
  step_four/ekyc_step_four_notifier.h step_four/ekyc_step_four_notifier.cpp
  step_four/step_four_rules.h step_four/step_four_rules.cpp)
list(APPEND EKYC_QML_SOURCES
  step_four/step_four_qml.h)
list(APPEND EKYC_QML_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
list(APPEND EKYC_QML_FILES
  step_four/EKycStepFourPointOne.qml
  step_four/EKycStepFourPointTwo.qml)
