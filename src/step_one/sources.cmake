list(APPEND EKYC_CORE_SOURCES
  step_one/step_one_rules.h step_one/step_one_rules.cpp
  step_one/onboarding_session.h step_one/onboarding_session.cpp
  step_one/ekyc_step_one_notifier.h step_one/ekyc_step_one_notifier.cpp)
list(APPEND EKYC_QML_FILES
  step_one/EKycStepOne.qml)
list(APPEND EKYC_QML_SOURCES
  step_one/step_one_qml.h)
list(APPEND EKYC_QML_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
