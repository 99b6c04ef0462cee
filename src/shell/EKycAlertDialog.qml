import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import EKyc

// The one modal alert of the module, drawn from EKycDialogs.
Popup {
    id: dialog

    objectName: "alert"
    modal: true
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

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Repeater {
                model: EKycDialogs.buttonTitles

                delegate: Button {
                    objectName: "alert.button." + index
                    Layout.fillWidth: true
                    text: modelData
                    font.family: "svn_gilroy_semibold"
                    onClicked: EKycDialogs.press(index)
                }
            }
        }
    }
}
