import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import EKyc

// The one modal alert of the module, drawn from EKycDialogs.
Popup {
    id: dialog

    objectName: "alert"
    // The flow draws its backdrop (EKycFlow): a modal popup would dim and block the host's whole window.
    modal: false
    focus: true
    closePolicy: Popup.NoAutoClose
    visible: EKycDialogs.visible
    padding: 20

    background: Rectangle {
        radius: 12
        color: "white"
    }

    contentItem: ColumnLayout {
        spacing: 12

        Text {
            objectName: "alert.title"
            Layout.fillWidth: true
            text: EKycDialogs.title
            // Service texts are shown as they are, never interpreted as markup.
            textFormat: Text.PlainText
            font.family: "svn_gilroy_semibold"
            font.pixelSize: 18
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Repeater {
            model: EKycDialogs.paragraphs

            delegate: Text {
                required property int index
                required property string modelData

                objectName: "alert.paragraph." + index
                Layout.fillWidth: true
                text: modelData
                textFormat: Text.PlainText
                font.family: "svn_gilroy_medium"
                font.pixelSize: 14
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }

        // One button under the other, each as wide as the dialog: two captions side by side are
        // cut on a phone ("Tiếp tục sử dụng SĐ..."), and which phone number a button keeps must
        // be readable.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 8

            Repeater {
                model: EKycDialogs.buttonTitles

                // The first button is the dialog's action, the others step aside.
                delegate: Loader {
                    required property int index
                    required property string modelData

                    objectName: "alert.button." + index
                    Layout.fillWidth: true
                    sourceComponent: index === 0 ? primary : secondary

                    // Properties, not ids: an id under contentItem would stop it being deferred.
                    readonly property Component primary: EKycButtonAction {
                        // Both are the delegate's own required properties; 6.4's qmllint cannot see them from here.
                        title: modelData // qmllint disable unqualified
                        onPressed: EKycDialogs.press(index) // qmllint disable unqualified
                    }
                    readonly property Component secondary: EKycButtonActionNoBg {
                        // Both are the delegate's own required properties; 6.4's qmllint cannot see them from here.
                        title: modelData // qmllint disable unqualified
                        onPressed: EKycDialogs.press(index) // qmllint disable unqualified
                    }
                }
            }
        }
    }
}
