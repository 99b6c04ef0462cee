list(APPEND EKYC_CORE_SOURCES
  step_four/ekyc_step_four_notifier.h step_four/ekyc_step_four_notifier.cpp
  step_four/step_four_rules.h step_four/step_four_rules.cpp
  step_four/parts/answers.h step_four/parts/place_fields.h step_four/parts/place_level.h
  step_four/parts/step_four_places.h step_four/parts/step_four_places.cpp
  step_four/parts/card_offer.h step_four/parts/card_offer.cpp
  step_four/parts/four_point_one_form.h step_four/parts/four_point_one_form.cpp
  step_four/parts/four_point_two_form.h step_four/parts/four_point_two_form.cpp
  step_four/parts/introducer_lookup.h step_four/parts/introducer_lookup.cpp
  step_four/parts/final_step.h step_four/parts/final_step.cpp)
list(APPEND EKYC_QML_SOURCES
  step_four/step_four_qml.h)
list(APPEND EKYC_QML_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
list(APPEND EKYC_QML_FILES
  step_four/EKycStepFourPointOne.qml
  step_four/EKycStepFourPointTwo.qml)
# The confirmation and contract screens.
list(APPEND EKYC_CORE_SOURCES
  step_four/confirm/confirmation_links.h step_four/confirm/confirmation_links.cpp
  step_four/contract/contract_address.h step_four/contract/contract_address.cpp
  step_four/contract/contract_origin.h step_four/contract/contract_origin.cpp)
list(APPEND EKYC_QML_FILES
  step_four/EKycStepFourConfirm.qml
  step_four/EKycContract.qml)
list(APPEND EKYC_QML_SOURCES
  step_four/end_screens_qml.h
  step_four/contract/contract_page.h step_four/contract/contract_page.cpp
  step_four/contract/web_engine_startup.h step_four/contract/web_engine_startup.cpp)
list(APPEND EKYC_QML_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR}/contract)

# The contract page's web view, chosen when the tree is configured: Qt WebEngine (Chromium, the
# desktop's) or Qt WebView (the platform's own view, as phones have it; WebEngine underneath on
# Linux). A tree with tests builds the other one too where Qt has it, so the contract tests can
# run with either (EKYC_TEST_CONTRACT_VIEW) without a second build.
set(EKYC_CONTRACT_VIEW webengine CACHE STRING "The contract page's web view: webengine or webview")
set_property(CACHE EKYC_CONTRACT_VIEW PROPERTY STRINGS webengine webview)
if(NOT EKYC_CONTRACT_VIEW MATCHES "^(webengine|webview)$")
  message(FATAL_ERROR "EKYC_CONTRACT_VIEW is webengine or webview, not '${EKYC_CONTRACT_VIEW}'")
endif()
set(ekyc_contract_views ${EKYC_CONTRACT_VIEW})
if(EKYC_BUILD_TESTS)
  foreach(view IN ITEMS webengine webview)
    set(component WebEngineQuick)
    if(view STREQUAL webview)
      set(component WebViewQuick)
    endif()
    if(NOT view STREQUAL EKYC_CONTRACT_VIEW)
      find_package(Qt6 6.4 QUIET COMPONENTS ${component} GLOBAL)
      if(Qt6${component}_FOUND)
        list(APPEND ekyc_contract_views ${view})
      else()
        message(STATUS "The contract tests run with ${EKYC_CONTRACT_VIEW} only: Qt's ${component} is missing")
      endif()
    endif()
  endforeach()
endif()
if(webengine IN_LIST ekyc_contract_views)
  find_package(Qt6 6.4 REQUIRED COMPONENTS WebEngineQuick GLOBAL)
  list(APPEND EKYC_QML_FILES step_four/contract/EKycContractWebEngineView.qml)
  # The request guard sets the profile's interceptor, so it links Qt WebEngine: it is the plugin of a QML module
  # of its own, which the view imports, so that the web engine's libraries load with the contract screen and not
  # with the module. It takes the origin's and the pins' code along, and nothing else of the module's.
  set(ekyc_contract_guard_sources
    step_four/contract/contract_request_guard.h step_four/contract/contract_request_guard.cpp
    step_four/contract/contract_origin.h step_four/contract/contract_origin.cpp
    apis/tls_pins.h apis/tls_pins.cpp)
  qt_add_qml_module(ekyc_contract_guard
    URI EKyc.ContractGuard
    VERSION 1.0
    PLUGIN_TARGET ekyc_contract_guard
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/EKyc/ContractGuard
    SOURCES ${ekyc_contract_guard_sources})
  target_include_directories(ekyc_contract_guard PRIVATE ${CMAKE_CURRENT_LIST_DIR}/contract)
  target_link_libraries(ekyc_contract_guard PRIVATE ekyc_logging Qt6::WebEngineQuick Qt6::Network)
  # The QML compiler's generated C++ does not meet the project's warning set; ours does.
  set_source_files_properties(${ekyc_contract_guard_sources} PROPERTIES COMPILE_OPTIONS "${EKYC_WARNING_FLAGS}")
  # The module's tools read the guard's types, and its tests load the plugin.
  cmake_language(DEFER CALL add_dependencies ekyc_ui ekyc_contract_guard)
endif()
if(webview IN_LIST ekyc_contract_views)
  find_package(Qt6 6.4 REQUIRED COMPONENTS WebViewQuick GLOBAL)
  list(APPEND EKYC_QML_FILES step_four/contract/EKycContractWebView.qml)
endif()
if(EKYC_CONTRACT_VIEW STREQUAL webview)
  set_property(SOURCE step_four/contract/contract_page.cpp APPEND PROPERTY COMPILE_DEFINITIONS
               EKYC_CONTRACT_VIEW_WEBVIEW)
  set(EKYC_CONTRACT_QML_MODULE QtWebView)
else()
  set(EKYC_CONTRACT_QML_MODULE QtWebEngine)
endif()
