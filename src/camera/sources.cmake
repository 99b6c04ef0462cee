list(APPEND EKYC_CORE_SOURCES
  camera/camera_types.h)
