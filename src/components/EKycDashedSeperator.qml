// A horizontal dashed line across the width given: dashes 5 wide, one per 10 of width, from
// the very start to the very end. `height` is the dashes' thickness.
//
// Object names: EKycDashedSeperator.dashes (the Repeater; its count is the number of dashes)
import QtQuick
import EKyc

Item {
    id: root

    property color color: "#D5D9DC"

    implicitHeight: 1

    Repeater {
        objectName: "EKycDashedSeperator.dashes"
        model: EKycKit.dashPositions(root.width)

        Rectangle {
            required property real modelData

            x: modelData
            width: EKycKit.dashWidth
            // Outer id from a delegate: resolves at run time; 6.4's qmllint cannot see it.
            height: root.height // qmllint disable unqualified
            color: root.color // qmllint disable unqualified
        }
    }
}
