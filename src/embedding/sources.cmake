# What a host sees: the headers under ekyc/ (installed as include/ekyc/) and the entry point, compiled
# into the embeddable library, not into the two static libraries it is made of.
set(EKYC_PUBLIC_HEADERS
  ${CMAKE_CURRENT_LIST_DIR}/ekyc/application_state.h
  ${CMAKE_CURRENT_LIST_DIR}/ekyc/camera_permission.h
  ${CMAKE_CURRENT_LIST_DIR}/ekyc/camera_service.h
  ${CMAKE_CURRENT_LIST_DIR}/ekyc/camera_types.h
  ${CMAKE_CURRENT_LIST_DIR}/ekyc/export.h
  ${CMAKE_CURRENT_LIST_DIR}/ekyc/host_channel.h
  ${CMAKE_CURRENT_LIST_DIR}/ekyc/key_value_store.h
  ${CMAKE_CURRENT_LIST_DIR}/ekyc/link_opener.h
  ${CMAKE_CURRENT_LIST_DIR}/ekyc/module_facilities.h
  ${CMAKE_CURRENT_LIST_DIR}/ekyc/module_settings.h
  ${CMAKE_CURRENT_LIST_DIR}/ekyc/onboarding.h
  ${CMAKE_CURRENT_LIST_DIR}/ekyc/platform.h)
# The interfaces the core implements and the types it hands out (their Q_OBJECTs are moc'd there).
list(APPEND EKYC_CORE_SOURCES
  embedding/ekyc/application_state.h
  embedding/ekyc/camera_permission.h
  embedding/ekyc/camera_service.h
  embedding/ekyc/host_channel.h
  embedding/ekyc/link_opener.h
  embedding/ekyc/module_facilities.h)
set(EKYC_EMBEDDING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ekyc/onboarding.h
  ${CMAKE_CURRENT_LIST_DIR}/onboarding_access.h
  ${CMAKE_CURRENT_LIST_DIR}/onboarding.cpp)
