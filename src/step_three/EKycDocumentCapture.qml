// The document capture screen of one side: the camera picture over the whole screen, a white mask
// with a see-through window where the card goes, the error box and the capture controls. The
// front and back screens are this one with `front` set or cleared. While the customer has refused
// the camera, the refusal and a way to ask again stand in place of the error box and the controls.
//
// Object names: capture.preview, capture.back, capture.title, capture.instruction, capture.window,
// capture.outline, capture.heldImage, capture.errorBox, capture.errorText, capture.cameraRefused,
// capture.button, capture.buttonImage, capture.busy, capture.switch
import QtQuick
import QtQuick.Controls.Basic
import EKyc

Page {
    id: screen

    property bool front: true
    // The screen's camera and document check, made once the side is known and removed with the screen.
    // Its C++ type has no QML name, so the two are held untyped.
    property var screenState: null
    readonly property var session: screenState ? screenState.session : null
    readonly property bool isCameraRefused: session !== null && session.isCameraRefused

    readonly property bool isCaptured: front ? EKycStepThreeNotifier.isCapturedFront
                                             : EKycStepThreeNotifier.isCapturedBack
    // QImage has no QML type in 6.4's tooling; the held picture only passes on to EKycImageView.
    readonly property var capturedImage: front ? EKycStepThreeNotifier.capturedFrontImage // qmllint disable type
                                               : EKycStepThreeNotifier.capturedBackImage
    readonly property bool isError: front ? EKycStepThreeNotifier.isCaptureFrontCameraError
                                          : EKycStepThreeNotifier.isCaptureBackCameraError
    readonly property string errorMessage: front ? EKycStepThreeNotifier.captureFrontCameraErrorMessage
                                                 : EKycStepThreeNotifier.captureBackCameraErrorMessage

    readonly property real windowTop: 200
    readonly property real windowHeight: 228

    background: Rectangle {
        color: "white"
    }

    Component.onCompleted: {
        screenState = EKycStepThreeScreens.documentCapture(screen, front);
        screenState.start();
        layOut();
    }
    // Under the review and the screens after it, the camera is released. Shown, the screen takes the
    // keyboard, where Enter takes the picture.
    StackView.onDeactivated: session.setCovered(true)
    StackView.onActivated: {
        session.setCovered(false);
        forceActiveFocus();
    }
    Keys.onReturnPressed: screenState.takePicture()
    Keys.onEnterPressed: screenState.takePicture()
    onWidthChanged: layOut()
    onHeightChanged: layOut()

    function layOut() {
        if (screenState && width > 0 && height > 0)
            screenState.initTRESKSDK(Qt.size(width, height));
    }

    EKycCameraPreview {
        objectName: "capture.preview"
        anchors.fill: parent
        camera: screen.session ? screen.session.controller : null
        visible: screen.session !== null && screen.session.isCameraInitialized
    }

    // The white band above the window.
    Rectangle {
        id: band

        width: parent.width
        height: screen.windowTop
        color: "white"

        Item {
            id: titleRow

            y: 56
            width: parent.width
            height: 40

            AbstractButton {
                objectName: "capture.back"
                x: 8
                width: 40
                height: 40
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.TabFocus
                Accessible.name: "Quay lại"
                onClicked: screen.screenState.onBackPressed()

                contentItem: Image {
                    fillMode: Image.PreserveAspectFit
                    source: EKycKit.asset("./assets/images/ic_back.png")
                    sourceSize.width: 24
                    sourceSize.height: 24
                }
                EKycFocusFrame {
                    controlRadius: parent.width / 2
                    shown: parent.visualFocus
                }
            }

            EKycMediumText {
                objectName: "capture.title"
                x: 48
                width: parent.width - 96
                anchors.verticalCenter: parent.verticalCenter
                text: screen.front ? "3.1   Chụp mặt trước CMND/ CCCD" : "3.2   Chụp mặt sau CMND/ CCCD"
                fontSize: 16
                fontWeight: Font.DemiBold
                textAlign: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }

        EKycMediumText {
            objectName: "capture.instruction"
            anchors.top: titleRow.bottom
            anchors.topMargin: 16
            x: 24
            width: parent.width - 48
            text: screen.front ? "Đưa mặt trước CMND/ CCCD của bạn lên trước camera và bấm chụp"
                               : "Đưa mặt sau CMND/ CCCD của bạn lên trước camera và bấm chụp"
            textAlign: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }

    // The window row: white strips at the sides, the card's place between them.
    Rectangle {
        y: screen.windowTop
        width: 16
        height: screen.windowHeight
        color: "white"
    }
    Rectangle {
        x: parent.width - 16
        y: screen.windowTop
        width: 16
        height: screen.windowHeight
        color: "white"
    }
    Item {
        objectName: "capture.window"
        x: 16
        y: screen.windowTop
        width: parent.width - 32
        height: screen.windowHeight

        Image {
            objectName: "capture.outline"
            anchors.fill: parent
            visible: !screen.isCaptured
            fillMode: Image.Stretch
            source: EKycKit.asset("assets/images/camera_temp.png")
        }
        EKycImageView {
            objectName: "capture.heldImage"
            anchors.fill: parent
            visible: screen.isCaptured
            image: screen.capturedImage // qmllint disable type
        }
    }

    // The white area below the window.
    Rectangle {
        y: screen.windowTop + screen.windowHeight
        width: parent.width
        height: parent.height - y
        color: "white"

        Rectangle {
            objectName: "capture.errorBox"
            x: 16
            y: 16
            width: parent.width - 32
            height: Math.max(errorText.implicitHeight + 24, 48)
            radius: 8
            visible: screen.isError && !screen.isCameraRefused
            color: "#FDECEC"

            EKycMediumText {
                id: errorText

                objectName: "capture.errorText"
                anchors.centerIn: parent
                width: parent.width - 24
                text: screen.errorMessage
                color: "#E20600"
                textAlign: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }

        EKycCameraRefused {
            objectName: "capture.cameraRefused"
            x: 16
            y: 16
            width: parent.width - 32
            height: implicitHeight
            visible: screen.isCameraRefused
            isAsking: screen.session !== null && screen.session.isAskingPermission
            onAskAgain: screen.session.askPermission()
        }

        Item {
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 24
            width: parent.width
            height: 72
            // Without the camera there is nothing to take or to switch.
            visible: !screen.isCameraRefused

            AbstractButton {
                objectName: "capture.button"
                anchors.centerIn: parent
                width: 72
                height: 72
                focusPolicy: Qt.TabFocus
                Accessible.name: "Chụp ảnh"
                // Presses go through while an upload runs: the latest frame is classified again.
                onClicked: screen.screenState.takePicture()

                contentItem: Item {
                    Image {
                        objectName: "capture.buttonImage"
                        anchors.fill: parent
                        visible: !EKycStepThreeNotifier.isLoading
                        source: EKycKit.asset("./assets/images/ic_capture.png")
                        sourceSize.width: 72
                        sourceSize.height: 72
                    }
                    BusyIndicator {
                        objectName: "capture.busy"
                        anchors.centerIn: parent
                        width: 48
                        height: 48
                        visible: EKycStepThreeNotifier.isLoading
                        running: visible
                    }
                    EKycMediumText {
                        objectName: "capture.uploadPercent"
                        anchors.centerIn: parent
                        visible: EKycStepThreeNotifier.isLoading
                        text: EKycStepThreeNotifier.uploadPercent + "%"
                        fontSize: 12
                        fontWeight: Font.DemiBold
                        wrapMode: Text.NoWrap
                    }
                }
                EKycFocusFrame {
                    controlRadius: parent.width / 2
                    shown: parent.visualFocus
                }
            }

            AbstractButton {
                objectName: "capture.switch"
                anchors.verticalCenter: parent.verticalCenter
                x: parent.width / 2 + 36 + 40
                width: 44
                height: 44
                focusPolicy: Qt.TabFocus
                Accessible.name: "Đổi camera"
                onClicked: screen.session.switchCamera()

                contentItem: Image {
                    fillMode: Image.PreserveAspectFit
                    source: EKycKit.asset("./assets/images/ic_switch_camera.png")
                    sourceSize.width: 44
                    sourceSize.height: 44
                }
                EKycFocusFrame {
                    controlRadius: parent.width / 2
                    shown: parent.visualFocus
                }
            }
        }
    }
}
