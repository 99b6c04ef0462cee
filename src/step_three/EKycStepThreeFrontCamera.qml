import EKyc

// 3.1: the front of the identity document.
EKycDocumentCapture {
    objectName: "EKycStepThreeFrontCamera"
    front: true
}
