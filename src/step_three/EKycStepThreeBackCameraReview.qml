import EKyc

// The dates and the issuing place read from the back side; an old-style card ("old_back") has no
// date of expiry.
//
// Object names: review.issueDate, review.doe, review.issueLoc (and those of EKycDocumentReview)
EKycDocumentReview {
    id: review

    property string issueDate
    property string doe
    property string issueLoc
    property string type
    readonly property bool hasExpiry: type !== "old_back"

    objectName: "EKycStepThreeBackCameraReview"
    front: false

    EKycLabelInfo {
        objectName: "review.issueDate"
        label: "Ngày cấp"
        value: review.issueDate
        lineWidthLimit: parent.width
    }
    EKycReviewSeparator {
        visible: review.hasExpiry
    }
    EKycLabelInfo {
        objectName: "review.doe"
        visible: review.hasExpiry
        label: "Ngày hết hạn"
        value: review.doe
        lineWidthLimit: parent.width
    }
    EKycReviewSeparator {}
    EKycLabelInfoCMND {
        objectName: "review.issueLoc"
        label: "Nơi cấp"
        value: review.issueLoc
        width: parent.width
    }
}
