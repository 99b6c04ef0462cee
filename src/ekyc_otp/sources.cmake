list(APPEND EKYC_CORE_SOURCES
  ekyc_otp/ekyc_otp_notifier.h ekyc_otp/ekyc_otp_notifier.cpp)
