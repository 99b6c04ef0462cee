list(APPEND EKYC_CORE_SOURCES
  embedding/ekyc/camera_types.h
  camera/camera_service.h camera/camera_service.cpp
  camera/camera_listing.h camera/camera_listing.cpp
  camera/qt_camera_service.h camera/qt_camera_service.cpp
  camera/qt_camera_devices.h camera/qt_camera_devices.cpp
  camera/qt_camera_handle.h camera/qt_camera_handle.cpp
  camera/qt_camera_format.h camera/qt_camera_format.cpp
  camera/qt_state_wait.h
  camera/qt_video_recorder.h camera/qt_video_recorder.cpp
  camera/video_frame_mapper.h camera/video_frame_mapper.cpp
  camera/video_frame_jpeg.h camera/video_frame_jpeg.cpp)

# The frame conversions: libyuv for the pixel layouts, libjpeg-turbo for Motion JPEG.
find_path(LIBYUV_INCLUDE_DIR libyuv.h REQUIRED)
find_library(LIBYUV_LIBRARY yuv REQUIRED)
find_path(TURBOJPEG_INCLUDE_DIR turbojpeg.h REQUIRED)
find_library(TURBOJPEG_LIBRARY turbojpeg REQUIRED)
list(APPEND EKYC_CORE_INCLUDE_DIRS ${LIBYUV_INCLUDE_DIR} ${TURBOJPEG_INCLUDE_DIR})
list(APPEND EKYC_CORE_LIBRARIES ${LIBYUV_LIBRARY} ${TURBOJPEG_LIBRARY})
list(APPEND EKYC_QML_SOURCES
  camera/camera_preview.h camera/camera_preview.cpp)
# The preview's shader, which converts a frame's planes on the graphics processor: baked by Qt's shader tools for
# every graphics API Qt Quick may render through (OpenGL and OpenGL ES here, Metal and Vulkan on phones).
find_package(Qt6 REQUIRED COMPONENTS ShaderTools)
list(APPEND EKYC_QML_SHADERS camera/camera_preview.vert camera/camera_preview.frag)
# It uploads the planes through Qt's graphics abstraction, whose API Qt 6.4 keeps private.
list(APPEND EKYC_QML_LIBRARIES Qt6::GuiPrivate)
list(APPEND EKYC_QML_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
