list(APPEND EKYC_CORE_SOURCES
  apis/http_response.h
  apis/api_error.h
  apis/models/json_codec.h
  apis/models/request/step_one_request_model.h
  apis/models/request/step_one_confirm_otp_request_model.h
  apis/models/request/select_special_account_request_model.h
  apis/models/request/search_special_account_request_model.h
  apis/models/response/base_response_model.h
  apis/models/response/lead_session.h
  apis/models/response/step_one_response_model.h
  apis/models/response/step_one_confirm_otp_response_model.h
  apis/models/response/select_account_response_model.h
  apis/models/response/search_special_account_response_model.h
  apis/models/response/step_two_un_select_special_account_response_modal.h
  apis/device_info.h apis/device_info.cpp
  apis/diagnostic_log.h apis/diagnostic_log.cpp
  apis/tls_pins.h apis/tls_pins.cpp
  apis/reply_guard.h apis/reply_guard.cpp
  apis/request_failure.h
  apis/failure_reporter.h apis/failure_reporter.cpp
  apis/upload_progress.h
  apis/api_helper.h apis/api_helper.cpp
  apis/endpoint_call.h apis/endpoint_call.cpp
  apis/step_one_api.h apis/step_one_api.cpp
  apis/step_two_api.h apis/step_two_api.cpp)

# Step three's uploads and step four's calls, with their messages.
list(APPEND EKYC_CORE_SOURCES
  apis/models/request/four_point_one_request_model.h
  apis/models/request/four_point_two_request_model.h
  apis/models/request/step_four_otp_confirm_request_model.h
  apis/models/response/capture_front_response_model.h
  apis/models/response/capture_back_response_model.h
  apis/models/response/capture_liveness_response_model.h
  apis/models/response/lead_addresses.h
  apis/models/response/lead_info_response_model_41.h
  apis/models/response/lead_info_response_model.h
  apis/models/response/province_response_model.h
  apis/models/response/card_info_response_model.h
  apis/models/response/dao_response_model.h
  apis/models/response/finish_response_model.h
  apis/step_three_uploads.h apis/step_three_uploads.cpp
  apis/step_four_api.h apis/step_four_api.cpp)
