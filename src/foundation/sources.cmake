# The low-level pieces under the flow: the change notifier, the clock of the timers, the shipped
# implementations of the host interfaces and the settings loader. The logging categories and the
# installed data's place are in ekyc_logging (src/CMakeLists.txt), which the on-device checks share.
list(APPEND EKYC_CORE_SOURCES
  embedding/ekyc/platform.h
  foundation/change_notifier.h
  foundation/timer_source.h foundation/timer_source.cpp
  foundation/freed_memory.h foundation/freed_memory.cpp
  embedding/ekyc/key_value_store.h foundation/key_value_store.cpp
  embedding/ekyc/module_settings.h foundation/module_settings.cpp
  foundation/host_channel.h foundation/host_channel.cpp
  foundation/link_opener.h foundation/link_opener.cpp
  foundation/application_state.h foundation/application_state.cpp
  foundation/camera_permission.h foundation/camera_permission.cpp)
