// One choice of an EKycCheckedButtons row: a bordered box with the check mark (when marked)
// and the caption. Marked is green border and caption on white; otherwise a grey border and the
// ordinary caption on no fill. A gap follows every button but the last.
//
// Object names: EKycCheckedButton.box, EKycCheckedButton.mark, EKycCheckedButton.caption
import QtQuick
import QtQuick.Layouts
import EKyc

Item {
    id: root

    // EKycCheckedButtonModel.
    property var model
    property bool isSelected
    property bool isLast

    signal tap(var model)

    // The gap and the margins are kept small: two captions of the flow ("Tại địa chỉ hiện tại")
    // just fit side by side on one line each at a 360-point phone's width.
    readonly property real gap: 8
    readonly property real margin: 6

    implicitWidth: content.implicitWidth + 4 * margin + (isLast ? 0 : gap)
    implicitHeight: Math.max(content.implicitHeight + 20, 44)

    Accessible.role: Accessible.RadioButton
    Accessible.name: root.model ? root.model.name.trim() : ""
    Accessible.checked: isSelected
    Accessible.onPressAction: root.tap(root.model)
    activeFocusOnTab: true
    Keys.onSpacePressed: root.tap(root.model)

    Rectangle {
        objectName: "EKycCheckedButton.box"
        anchors.fill: parent
        anchors.rightMargin: root.isLast ? 0 : root.gap
        radius: 8
        color: root.isSelected ? "white" : "transparent"
        border.width: 1
        border.color: root.isSelected ? EKycKit.accentColor : "#D5D9DC"

        RowLayout {
            id: content

            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * root.margin)
            spacing: 6

            // Keeps its place when not marked, so the caption does not move.
            Image {
                objectName: "EKycCheckedButton.mark"
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
                sourceSize.width: 16
                sourceSize.height: 16
                opacity: root.isSelected ? 1 : 0
                source: EKycKit.asset("assets/images/ic_checked.png")
            }
            EKycMediumText {
                objectName: "EKycCheckedButton.caption"
                Layout.fillWidth: true
                // Narrower still, a little smaller before it goes on over a second line.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 12
                text: root.model ? root.model.name : ""
                color: root.isSelected ? EKycKit.accentColor : EKycKit.textColor
            }
        }
        // Around the box, not the gap after it; only Tab focuses the button.
        EKycFocusFrame {
            outside: true
            shown: root.activeFocus
        }
    }
    TapHandler {
        onTapped: root.tap(root.model)
    }
}
