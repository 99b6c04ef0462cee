// A title line of the step-four forms led by an icon, with an optional italic sub-title after it.
//
// Object names: EKycStepFourIconTitle.icon, EKycStepFourIconTitle.title
import QtQuick
import QtQuick.Layouts
import EKyc

RowLayout {
    id: root

    // Design path of the icon ("assets/images/ic_home.png").
    property string icon
    property string title
    property string subTitle

    spacing: 8

    Image {
        objectName: "EKycStepFourIconTitle.icon"
        Layout.alignment: Qt.AlignTop
        Layout.preferredWidth: 20
        Layout.preferredHeight: 20
        sourceSize.width: 20
        sourceSize.height: 20
        source: EKycKit.asset(root.icon)
    }
    // One text, so that the sub-title follows the title and wraps with it.
    EKycMediumText {
        objectName: "EKycStepFourIconTitle.title"
        Layout.fillWidth: true
        fontWeight: Font.Bold
        color: EKycKit.accentColor
        textFormat: Text.StyledText
        text: root.escaped(root.title) + (root.subTitle !== "" ? "<i>" + root.escaped(root.subTitle) + "</i>" : "")
    }

    // The texts are the module's own, but are drawn as text all the same.
    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
    }
}
