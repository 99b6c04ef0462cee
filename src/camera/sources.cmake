list(APPEND EKYC_CORE_SOURCES
  camera/camera_types.h
  camera/camera_service.h camera/camera_service.cpp
  camera/qt_camera_service.h camera/qt_camera_service.cpp)
list(APPEND EKYC_QML_SOURCES
  camera/camera_preview.h camera/camera_preview.cpp)
list(APPEND EKYC_QML_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
