import QtQuick
import EKyc

// Toasts at the bottom of the screen, newest at the bottom, each shown for five seconds.
Item {
    id: host

    ListModel {
        id: toasts
    }

    Connections {
        target: ToastHelper

        function onToastRequested(message, isError) {
            toasts.append({ "message": message, "isError": isError });
        }
    }

    Column {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 48
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 48
        spacing: 8

        Repeater {
            model: toasts

            delegate: Rectangle {
                id: toast

                required property int index
                required property var model

                objectName: "toast." + index
                width: parent.width
                height: label.implicitHeight + 24
                radius: 8
                color: ToastHelper.background(model.isError)

                Text {
                    id: label

                    objectName: "toast.text"
                    anchors.fill: parent
                    anchors.margins: 12
                    text: toast.model.message
                    // Service texts are shown as they are, never interpreted as markup.
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 14
                    font.family: "svn_gilroy_medium"
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }

                Timer {
                    interval: 5000
                    running: true
                    // The list model lives outside the delegate; 6.4's qmllint cannot see the id from here.
                    onTriggered: toasts.remove(toast.index) // qmllint disable unqualified
                }
            }
        }
    }
}
