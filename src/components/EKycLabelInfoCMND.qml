// The label/value pair for an identity document's issuing place: always the screen width less
// 96 wide, so that a long authority name wraps instead of widening its row.
//
// Object names: those of EKycLabelInfo.
import QtQuick
import EKyc

EKycLabelInfo {
    width: Window.width - 96
    lineWidthLimit: width
}
