list(APPEND EKYC_CORE_SOURCES
  shell/screen.h shell/screen.cpp
  shell/routes.h shell/routes.cpp
  shell/navigator.h shell/navigator.cpp
  shell/resume_routing.h shell/resume_routing.cpp
  shell/dialog_service.h shell/dialog_service.cpp)
list(APPEND EKYC_CORE_SOURCES
  shell/ekyc_module.h shell/ekyc_module.cpp)
list(APPEND EKYC_QML_FILES
  shell/EKycFlow.qml
  shell/EKycWindow.qml
  shell/EKycToastHost.qml
  shell/EKycAlertDialog.qml)
list(APPEND EKYC_QML_SOURCES
  shell/module_qml.h shell/module_qml.cpp
  shell/flow_run.h shell/flow_run.cpp
  shell/fresh_screen_guard.h shell/fresh_screen_guard.cpp)
list(APPEND EKYC_QML_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
