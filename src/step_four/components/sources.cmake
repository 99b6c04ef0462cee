list(APPEND EKYC_CORE_SOURCES
  step_four/components/checked_buttons/ekyc_checked_button_model.h
  step_four/components/checked_buttons/ekyc_checked_button_model.cpp
  step_four/components/cards/ekyc_card_model.h step_four/components/cards/ekyc_card_model.cpp)
list(APPEND EKYC_QML_FILES
  step_four/components/checked_buttons/EKycCheckedButtons.qml
  step_four/components/checked_buttons/EKycCheckedButton.qml
  step_four/components/cards/EKycDottedBox.qml
  step_four/components/cards/EKycCardPicture.qml
  step_four/components/cards/EKycSingleCard.qml
  step_four/components/cards/EKycMultipleCards.qml
  step_four/components/cards/EKycOpenVirtualCard.qml
  step_four/components/EKycLoadFailed.qml
  step_four/components/EKycDetailButton.qml
  step_four/components/DetailSorvikORLUNE.qml
  step_four/components/titles/EKycStepFourIconTitle.qml
  step_four/components/titles/EKycStepFourTitleText.qml
  step_four/components/titles/EKycStepFourTitleContentWithDot.qml
  step_four/components/titles/EKycStepFourTitleWithPointer.qml
  step_four/components/titles/EKycStepFourTitleWithHouse.qml
  step_four/components/titles/EKycStepFourTitleWithCard.qml
  step_four/components/titles/EKycStepFourTitleWithPerson.qml)
