# The form and layout kit every screen is built from: the rules in the core library, the QML
# types and their C++ face in the EKyc module.
list(APPEND EKYC_CORE_SOURCES
  components/asset_url.h components/asset_url.cpp
  components/component_rules.h components/component_rules.cpp
  components/ekyc_drop_down_button_model.h components/ekyc_drop_down_button_model.cpp)
list(APPEND EKYC_QML_SOURCES
  components/ekyc_kit.h components/ekyc_kit.cpp
  components/fonts.h components/fonts.cpp
  components/ekyc_image_view.h components/ekyc_image_view.cpp)
set(ekyc_component_qml_files
  components/EKycBanner.qml
  components/EKycButtonAction.qml
  components/EKycButtonActionNoBg.qml
  components/EKycDashedSeperator.qml
  components/EKycDropDownButton.qml
  components/EKycEditText.qml
  components/EKycEditTextPhoneNumber.qml
  components/EKycFocusFrame.qml
  components/EKycLabelInfo.qml
  components/EKycLabelInfoCMND.qml
  components/EKycMediumText.qml
  components/EKycRadio.qml
  components/EKycStepIndicator.qml
  components/FormButton.qml
  components/TextBox.qml)
list(APPEND EKYC_QML_FILES ${ekyc_component_qml_files})
# The parts that the two text fields and the two buttons share; not for the screens.
set_source_files_properties(components/TextBox.qml components/FormButton.qml PROPERTIES QT_QML_INTERNAL_TYPE TRUE)
list(APPEND EKYC_QML_INCLUDE_DIRS components)
