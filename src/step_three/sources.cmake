list(APPEND EKYC_CORE_SOURCES
  step_three/camera_access.h step_three/camera_access.cpp
  step_three/camera_screen_session.h step_three/camera_screen_session.cpp
  step_three/ekyc_step_three_notifier.h step_three/ekyc_step_three_notifier.cpp
  step_three/document_capture_screen_state.h step_three/document_capture_screen_state.cpp
  step_three/document_review_actions.h step_three/document_review_actions.cpp
  step_three/ekyc_step_three_liveness_notifier.h step_three/ekyc_step_three_liveness_notifier.cpp
  step_three/liveness_screen_state.h step_three/liveness_screen_state.cpp
  step_three/step_three_screens.h step_three/step_three_screens.cpp)
list(APPEND EKYC_QML_FILES
  step_three/EKycStepThree.qml
  step_three/EKycDocumentCapture.qml
  step_three/EKycCameraRefused.qml
  step_three/EKycStepThreeFrontCamera.qml
  step_three/EKycStepThreeBackCamera.qml
  step_three/EKycDocumentReview.qml
  step_three/EKycReviewSeparator.qml
  step_three/EKycStepThreeFrontCameraReview.qml
  step_three/EKycStepThreeBackCameraReview.qml
  step_three/EKycStepThreeLivenessInstruction.qml
  step_three/EKycStepThreeLiveness.qml)
list(APPEND EKYC_QML_SOURCES
  step_three/step_three_qml.h
  step_three/step_three_screens_qml.h)
list(APPEND EKYC_QML_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
