import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import EKyc

// The face video: the front camera under the oval, the guidance of the face checks, and the
// seven-second recording the customer starts once the face is ready. While the customer has refused
// the camera, the refusal and a way to ask again stand in place of the guidance and the controls.
Page {
    id: screen

    // Everything the screen shows beyond the shared liveness state; it goes with the screen.
    readonly property LivenessScreenState livenessState: EKycStepThreeScreens.liveness(screen)
    readonly property int captureButtonState: EKycStepThreeLivenessNotifier.captureButtonState
    readonly property bool isCameraRefused: livenessState.camera.isCameraRefused

    objectName: "EKycStepThreeLiveness"
    background: Rectangle {
        color: "black"
    }

    Component.onCompleted: {
        livenessState.start();
        livenessState.initTRESKSDK(Qt.size(width, height));
    }
    // Under step four, the front camera is released. Shown, the screen takes the keyboard, where
    // Enter starts the recording (when the face is ready, as a tap does).
    StackView.onDeactivated: livenessState.camera.setCovered(true)
    StackView.onActivated: {
        livenessState.camera.setCovered(false);
        forceActiveFocus();
    }
    Keys.onReturnPressed: livenessState.startVideoRecording()
    Keys.onEnterPressed: livenessState.startVideoRecording()
    // The checks need the oval's place, which the screen's size gives.
    onWidthChanged: livenessState.initTRESKSDK(Qt.size(width, height))
    onHeightChanged: livenessState.initTRESKSDK(Qt.size(width, height))

    EKycCameraPreview {
        objectName: "liveness.preview"
        anchors.fill: parent
        visible: screen.livenessState.camera.isCameraInitialized
        camera: screen.livenessState.camera.controller
    }

    Image {
        objectName: "liveness.mask"
        anchors.fill: parent
        fillMode: Image.Stretch
        source: EKycKit.asset("./assets/images/liveness_face_bg.png")
    }

    ColumnLayout {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: 12
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 8

        MouseArea {
            objectName: "liveness.close"
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            Accessible.role: Accessible.Button
            Accessible.name: "Đóng"
            Accessible.onPressAction: screen.livenessState.onBackPressed()
            activeFocusOnTab: true
            Keys.onSpacePressed: screen.livenessState.onBackPressed()
            Keys.onReturnPressed: screen.livenessState.onBackPressed()
            onClicked: screen.livenessState.onBackPressed()

            Image {
                objectName: "liveness.closeIcon"
                anchors.centerIn: parent
                source: EKycKit.asset("./assets/images/ic_x.png")
            }
            EKycFocusFrame {
                shown: parent.activeFocus
            }
        }

        BorderImage {
            objectName: "liveness.bubble"
            visible: !screen.isCameraRefused
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(64, bubbleRow.implicitHeight + 20)
            source: EKycKit.asset("./assets/images/bg_liveness_msg.png")
            border {
                left: 20
                right: 20
                top: 20
                bottom: 20
            }

            RowLayout {
                id: bubbleRow
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 12

                Image {
                    objectName: "liveness.avatar"
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    source: EKycKit.asset("./assets/images/ic_liveness_avatar_1.png")
                }
                EKycMediumText {
                    objectName: "liveness.message"
                    Layout.fillWidth: true
                    text: EKycStepThreeLivenessNotifier.livenessMessage
                    fontSize: 15
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }

    EKycCameraRefused {
        objectName: "liveness.cameraRefused"
        anchors.verticalCenter: parent.verticalCenter
        x: 16
        width: parent.width - 32
        height: implicitHeight
        visible: screen.isCameraRefused
        isAsking: screen.livenessState.camera.isAskingPermission
        onAskAgain: screen.livenessState.camera.askPermission()
    }

    ColumnLayout {
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 24
        spacing: 12
        // Without the camera there is nothing to record or to switch.
        visible: !screen.isCameraRefused

        Text {
            objectName: "liveness.countdown"
            Layout.alignment: Qt.AlignHCenter
            text: "00:0" + screen.livenessState.countdown
            textFormat: Text.PlainText
            color: "white"
            font.family: EKycKit.semiBoldFamily
            font.pixelSize: 18
        }

        Item {
            // The switch control stands right of the capture control, which stays centred.
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: capture.width
            implicitHeight: capture.height

            MouseArea {
                id: capture
                objectName: "liveness.capture"
                width: 72
                height: 72
                Accessible.role: Accessible.Button
                Accessible.name: "Quay video"
                Accessible.onPressAction: screen.livenessState.startVideoRecording()
                activeFocusOnTab: true
                Keys.onSpacePressed: screen.livenessState.startVideoRecording()
                Keys.onReturnPressed: screen.livenessState.startVideoRecording()
                onClicked: screen.livenessState.startVideoRecording()

                Image {
                    objectName: "liveness.captureImage"
                    anchors.fill: parent
                    visible: screen.captureButtonState !== EKycStepThreeLivenessNotifier.Processing
                    source: screen.captureButtonState === EKycStepThreeLivenessNotifier.Ready
                            ? EKycKit.asset("./assets/images/ic_capture.png")
                            : EKycKit.asset("./assets/images/ic_capture_disabled.png")
                }
                BusyIndicator {
                    objectName: "liveness.captureBusy"
                    anchors.centerIn: parent
                    width: 48
                    height: 48
                    visible: screen.captureButtonState === EKycStepThreeLivenessNotifier.Processing
                    running: visible
                }
                Text {
                    objectName: "liveness.uploadPercent"
                    anchors.centerIn: parent
                    visible: screen.captureButtonState === EKycStepThreeLivenessNotifier.Processing
                    text: EKycStepThreeLivenessNotifier.uploadPercent + "%"
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: EKycKit.semiBoldFamily
                    font.pixelSize: 12
                }
                EKycFocusFrame {
                    controlRadius: parent.width / 2
                    shown: capture.activeFocus
                }
            }

            MouseArea {
                objectName: "liveness.switchCamera"
                anchors.left: capture.right
                anchors.leftMargin: 24
                anchors.verticalCenter: capture.verticalCenter
                width: 48
                height: 48
                Accessible.role: Accessible.Button
                Accessible.name: "Đổi camera"
                Accessible.onPressAction: screen.livenessState.switchCamera()
                activeFocusOnTab: true
                Keys.onSpacePressed: screen.livenessState.switchCamera()
                Keys.onReturnPressed: screen.livenessState.switchCamera()
                onClicked: screen.livenessState.switchCamera()

                Image {
                    objectName: "liveness.switchIcon"
                    anchors.fill: parent
                    source: EKycKit.asset("./assets/images/ic_switch_camera.png")
                }
                EKycFocusFrame {
                    controlRadius: parent.width / 2
                    shown: parent.activeFocus
                }
            }
        }
    }
}
