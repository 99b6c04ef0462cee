// The shape both action buttons share: a raised, rounded box with a caption, or a small busy
// ring in place of the caption.
import QtQuick
import QtQuick.Controls.Basic
import EKyc

Button {
    id: button

    property color fill
    property color borderColor: "transparent"
    property color captionColor
    property bool busy
    // Object names of the caption and the ring, given by each button.
    property string captionName
    property string busyName

    implicitHeight: 48
    // Reached with Tab, never by a tap: a tap on a button leaves the focus in the field the
    // customer was typing into.
    focusPolicy: Qt.TabFocus
    // Space presses a focused button already; Enter does too, as on a form.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    font.family: EKycKit.mediumFamily
    font.pixelSize: 16
    font.weight: Font.Medium

    contentItem: Item {
        // Sized by the caption, its first child: an id under contentItem would stop it being deferred.
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight

        EKycMediumText {
            objectName: button.captionName
            anchors.fill: parent
            visible: !button.busy
            text: button.text
            fontSize: button.font.pixelSize
            fontWeight: button.font.weight
            textAlign: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            color: button.captionColor
        }
        BusyIndicator {
            objectName: button.busyName
            anchors.centerIn: parent
            width: 28
            height: 28
            visible: button.busy
            running: button.busy
        }
    }
    background: Rectangle {
        radius: 8
        color: button.fill
        border.width: button.borderColor.a > 0 ? 1 : 0
        border.color: button.borderColor
        // Touch feedback; the colours keep their meaning underneath.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "black"
            opacity: button.down ? 0.08 : 0
        }
        EKycFocusFrame {
            shown: button.visualFocus
        }
    }
}
