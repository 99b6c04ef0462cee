list(APPEND EKYC_CORE_SOURCES
  embedding/ekyc/platform.h
  shell/change_notifier.h
  embedding/ekyc/key_value_store.h shell/key_value_store.cpp
  embedding/ekyc/module_settings.h shell/module_settings.cpp
  shell/host_channel.h shell/host_channel.cpp
  shell/screen.h shell/screen.cpp
  shell/routes.h shell/routes.cpp
  shell/navigator.h shell/navigator.cpp
  shell/resume_routing.h shell/resume_routing.cpp
  shell/dialog_service.h shell/dialog_service.cpp
  shell/link_opener.h shell/link_opener.cpp
  shell/application_state.h shell/application_state.cpp)
list(APPEND EKYC_CORE_SOURCES
  shell/ekyc_module.h shell/ekyc_module.cpp)
list(APPEND EKYC_QML_FILES
  shell/EKycFlow.qml
  shell/EKycWindow.qml
  shell/EKycToastHost.qml
  shell/EKycAlertDialog.qml)
list(APPEND EKYC_QML_SOURCES
  shell/module_qml.h shell/module_qml.cpp
  shell/flow_run.h shell/flow_run.cpp)
list(APPEND EKYC_QML_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
