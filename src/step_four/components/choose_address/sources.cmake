list(APPEND EKYC_CORE_SOURCES
  step_four/components/choose_address/ekyc_searchable_list_model.h
  step_four/components/choose_address/ekyc_searchable_list_model.cpp
  step_four/components/choose_address/vietnamese_text.h step_four/components/choose_address/vietnamese_text.cpp
  step_four/components/choose_address/searchable_filter.h step_four/components/choose_address/searchable_filter.cpp
  step_four/components/choose_address/place_entries.h step_four/components/choose_address/place_entries.cpp
  step_four/components/choose_address/picker_level.h
  step_four/components/choose_address/searchable_list_page.h
  step_four/components/choose_address/searchable_list_page.cpp
  step_four/components/choose_address/choose_address_state.h
  step_four/components/choose_address/choose_address_state.cpp
  step_four/components/choose_address/choose_branch_state.h
  step_four/components/choose_address/choose_branch_state.cpp)
list(APPEND EKYC_QML_FILES
  step_four/components/choose_address/EKycPlaceBox.qml
  step_four/components/choose_address/EKycChooseAddress.qml
  step_four/components/choose_address/EKycChooseBranch.qml
  step_four/components/choose_address/EKycChooseAddressLoading.qml
  step_four/components/choose_address/EKycSearchableList.qml)
list(APPEND EKYC_QML_SOURCES
  step_four/components/choose_address/choose_address_qml.h)
list(APPEND EKYC_QML_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
