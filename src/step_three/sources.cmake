list(APPEND EKYC_CORE_SOURCES
  step_three/camera_screen_session.h step_three/camera_screen_session.cpp)
