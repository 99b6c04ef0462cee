list(APPEND EKYC_CORE_SOURCES
  camera/camera_types.h
  camera/camera_service.h camera/camera_service.cpp
  camera/qt_camera_service.h camera/qt_camera_service.cpp)
