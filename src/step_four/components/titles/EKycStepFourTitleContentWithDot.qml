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
        visible: !root.isHideDot
        fontWeight: Font.Bold
        text: "•"
    }
    EKycMediumText {
        objectName: "EKycStepFourTitleContentWithDot.title"
        Layout.alignment: Qt.AlignTop
        // A fixed bound: one that follows the row's width makes the row's size depend on itself.
        Layout.maximumWidth: 190
        text: root.title
    }
    EKycMediumText {
        objectName: "EKycStepFourTitleContentWithDot.required"
        Layout.alignment: Qt.AlignTop
        visible: root.isRequired
        color: EKycKit.errorColor
        text: " (*)"
    }
    EKycMediumText {
        objectName: "EKycStepFourTitleContentWithDot.content"
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: true
        fontWeight: Font.Bold
        text: root.content
    }
}
