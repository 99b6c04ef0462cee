list(APPEND EKYC_CORE_SOURCES
  apis/http_response.h
  apis/api_error.h
  apis/models/json_codec.h
  apis/models/request/step_one_request_model.h
  apis/models/request/step_one_confirm_otp_request_model.h
  apis/models/request/select_special_account_request_model.h
  apis/models/request/search_special_account_request_model.h
  apis/models/response/base_response_model.h
  apis/models/response/step_one_response_model.h
  apis/models/response/step_one_confirm_otp_response_model.h
  apis/models/response/select_account_response_model.h
  apis/models/response/search_special_account_response_model.h
  apis/models/response/step_two_un_select_special_account_response_modal.h
  apis/device_info.h apis/device_info.cpp
  apis/diagnostic_log.h apis/diagnostic_log.cpp
  apis/api_helper.h apis/api_helper.cpp
  apis/endpoint_call.h
  apis/step_one_api.h apis/step_one_api.cpp
  apis/step_two_api.h apis/step_two_api.cpp)
