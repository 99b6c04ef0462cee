import QtQuick
import QtQuick.Controls.Basic
import QtWebEngine
import EKyc

// The registration-and-contract document, a page of the onboarding service shown in a web view.
// Its address carries the customer's token: it is handed to the view and to nothing else.
Page {
    id: screen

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
            Loader {
                anchors.fill: parent
                anchors.margins: 1
                active: contract.isLoadedContractUrl
                sourceComponent: WebEngineView {
                    objectName: "contract.webView"
                    // Outer id from a delegate or Component: resolves at run time; 6.4's qmllint cannot see it.
                    url: contract.contractUrl // qmllint disable unqualified
                    // Nothing of the session stays on disk: the address is in the history and the cache.
                    profile: WebEngineProfile {
                        offTheRecord: true
                        httpCacheType: WebEngineProfile.MemoryHttpCache
                    }
                    settings.javascriptEnabled: true
                    settings.playbackRequiresUserGesture: true
                    // Handled here, the engine writes none of its own lines, which name the page's address.
                    onJavaScriptConsoleMessage: (level, message, lineNumber, sourceID) => contract.logConsoleMessage(
                                                    level, message, lineNumber, sourceID)
                    onLoadingChanged: loadingInfo => {
                        if (loadingInfo.status === WebEngineView.LoadFailedStatus)
                            contract.logLoadFailure(loadingInfo.url, loadingInfo.errorString,
                                                    loadingInfo.errorCode);
                    }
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
