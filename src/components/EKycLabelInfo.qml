// A read-only pair: `label` above `value`, as wide as the wider of the two lines.
//
// Object names: EKycLabelInfo.label, EKycLabelInfo.value
import QtQuick
import EKyc

Column {
    id: root

    property string label
    property string value
    property color valueColor: EKycKit.textColor
    // Lines wider than this wrap (EKycLabelInfoCMND fixes it).
    property real lineWidthLimit: Infinity

    spacing: 4

    EKycMediumText {
        objectName: "EKycLabelInfo.label"
        width: Math.min(implicitWidth, root.lineWidthLimit)
        text: root.label
        color: EKycKit.secondaryTextColor
    }
    EKycMediumText {
        objectName: "EKycLabelInfo.value"
        width: Math.min(implicitWidth, root.lineWidthLimit)
        text: root.value
        fontWeight: Font.Medium
        color: root.valueColor
    }
}
