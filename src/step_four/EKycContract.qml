import QtQuick
import QtQuick.Controls.Basic
import EKyc

// The registration-and-contract document, a page of the onboarding service shown in a web view.
// Its address carries the customer's token: it is handed to the view and to nothing else, and the
// page may reach nothing but the service's own origin (EKycContractPage).
Page {
    id: screen

    // The component that shows the page: the web view this build chose.
    property url view: contract.builtView

    objectName: "EKycContract"
    // Enter presses the main button, unless a focused control takes it. With no field to start
    // in, the screen takes the keyboard whenever it shows, so no Tab is needed first.
    Keys.onReturnPressed: mainAction.press()
    Keys.onEnterPressed: mainAction.press()
    StackView.onActivated: forceActiveFocus()

    background: Rectangle {
        color: "white"
    }

    EKycContractPage {
        id: contract
    }

    // A tap on a free place takes the keyboard away.
    MouseArea {
        id: background

        objectName: "contract.background"
        // Only takes the focus away: nothing a screen reader presents.
        Accessible.ignored: true
        anchors.fill: parent
        onPressed: mouse => {
            background.forceActiveFocus();
            mouse.accepted = false;
        }
    }

    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: 16

        Text {
            objectName: "contract.title"
            width: parent.width
            text: "Thông tin hợp đồng"
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.family: EKycKit.semiBoldFamily
            font.pixelSize: 18
            font.bold: true
            color: EKycKit.textColor
        }

        Rectangle {
            objectName: "contract.box"
            anchors.horizontalCenter: parent.horizontalCenter
            width: screen.width * 0.9
            height: screen.height * 0.7
            border.width: 1
            border.color: "#D9DDE0"

            // Made only when there is a page to show, so a screen without a token starts no browser.
            // Loaded by address, so the web view's QML module loads with this screen and only the
            // view this build has is ever named.
            Loader {
                anchors.fill: parent
                anchors.margins: 1
                active: contract.isLoadedContractUrl
                Component.onCompleted: setSource(screen.view, {
                                                     page: contract
                                                 })
            }

            // Sees each press of the customer's on the page, and lets it through to the page: a link
            // to another origin leaves the box only after one.
            MouseArea {
                anchors.fill: parent
                // Only watches: nothing a screen reader presents.
                Accessible.ignored: true
                onPressed: mouse => {
                    contract.noteTap();
                    mouse.accepted = false;
                }
            }
        }

        EKycButtonAction {
            id: mainAction
            objectName: "contract.agree"
            anchors.horizontalCenter: parent.horizontalCenter
            width: screen.width * 0.9
            title: "Đồng ý"
            enabled: true
            isLoading: false
            onPressed: EKycNavigator.close()
        }
    }
}
