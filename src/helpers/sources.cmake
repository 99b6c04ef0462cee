list(APPEND EKYC_CORE_SOURCES
  helpers/toast_helper.h
  helpers/event_helper.h helpers/event_helper.cpp)
