import EKyc

// The name, number and date of birth read from the front side.
//
// Object names: review.name, review.pid, review.dob (and those of EKycDocumentReview)
EKycDocumentReview {
    id: review

    property string name
    property string pid
    property string dob

    objectName: "EKycStepThreeFrontCameraReview"
    front: true

    EKycLabelInfo {
        objectName: "review.name"
        label: "Họ và tên"
        value: review.name
        lineWidthLimit: parent.width
    }
    EKycReviewSeparator {}
    EKycLabelInfo {
        objectName: "review.pid"
        label: "Số CMND/ CCCD"
        value: review.pid
        lineWidthLimit: parent.width
    }
    EKycReviewSeparator {}
    EKycLabelInfo {
        objectName: "review.dob"
        label: "Ngày sinh"
        value: review.dob
        lineWidthLimit: parent.width
    }
}
