list(APPEND EKYC_CORE_SOURCES
  success/success_rows.h success/success_rows.cpp
  success/success_links.h success/success_links.cpp)
list(APPEND EKYC_QML_FILES
  success/EKycSuccess.qml)
list(APPEND EKYC_QML_SOURCES
  success/success_qml.h success/success_qml.cpp)
list(APPEND EKYC_QML_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
