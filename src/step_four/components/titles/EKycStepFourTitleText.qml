// A section title of the step-four forms: bold, in the accent green, from the start.
import QtQuick
import EKyc

EKycMediumText {
    fontWeight: Font.Bold
    color: EKycKit.accentColor
    textAlign: Text.AlignLeft
}
