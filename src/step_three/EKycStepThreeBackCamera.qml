import EKyc

// 3.2: the back of the identity document.
EKycDocumentCapture {
    objectName: "EKycStepThreeBackCamera"
    front: false
}
