list(APPEND EKYC_CORE_SOURCES
  step_three/camera_screen_session.h step_three/camera_screen_session.cpp
  step_three/ekyc_step_three_notifier.h step_three/ekyc_step_three_notifier.cpp)
list(APPEND EKYC_QML_FILES
  step_three/EKycStepThree.qml)
list(APPEND EKYC_QML_SOURCES
  step_three/step_three_qml.h)
list(APPEND EKYC_QML_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
