// A line of the 4.2 form: a bullet (unless hidden), the title, the required mark when asked,
// then the content in bold. Both texts may hold line breaks; the row keeps them at its top.
//
// Object names: EKycStepFourTitleContentWithDot.dot, .title, .required, .content
import QtQuick
import QtQuick.Layouts
import EKyc

RowLayout {
    id: root

    property string title
    property string content
    property bool isRequired: false
    property bool isHideDot: false

    spacing: 6

    EKycMediumText {
        objectName: "EKycStepFourTitleContentWithDot.dot"
        Layout.alignment: Qt.AlignTop
        Layout.minimumWidth: implicitWidth
        visible: !root.isHideDot
        fontWeight: Font.Bold
        text: "•"
    }
    EKycMediumText {
        objectName: "EKycStepFourTitleContentWithDot.title"
        Layout.alignment: Qt.AlignTop
        // Beside a content, a fixed bound leaves the content its room (one that follows the row's
        // width makes the row's size depend on itself); alone, the title takes the row and goes on
        // over another line only when the row is too narrow for it.
        Layout.maximumWidth: root.content === "" ? Infinity : 190
        text: root.title
    }
    EKycMediumText {
        objectName: "EKycStepFourTitleContentWithDot.required"
        Layout.alignment: Qt.AlignTop
        Layout.minimumWidth: implicitWidth
        visible: root.isRequired
        color: EKycKit.errorColor
        text: " (*)"
    }
    EKycMediumText {
        objectName: "EKycStepFourTitleContentWithDot.content"
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: true
        // An empty content takes no room, so a title alone keeps to one line where it fits.
        visible: root.content !== ""
        fontWeight: Font.Bold
        text: root.content
    }
}
