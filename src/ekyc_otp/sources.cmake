list(APPEND EKYC_CORE_SOURCES
  ekyc_otp/otp_purpose.h
  ekyc_otp/step_one_otp.h ekyc_otp/step_one_otp.cpp
  ekyc_otp/final_step_otp.h ekyc_otp/final_step_otp.cpp
  ekyc_otp/ekyc_otp_notifier.h ekyc_otp/ekyc_otp_notifier.cpp
  ekyc_otp/otp_countdown.h ekyc_otp/otp_countdown.cpp
  ekyc_otp/otp_rules.h ekyc_otp/otp_rules.cpp)
list(APPEND EKYC_QML_FILES
  ekyc_otp/EKycOtp.qml
  ekyc_otp/EKycOTPEditTexts.qml
  ekyc_otp/EKycOTPEditText.qml)
list(APPEND EKYC_QML_SOURCES
  ekyc_otp/otp_qml.h ekyc_otp/otp_qml.cpp)
list(APPEND EKYC_QML_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
