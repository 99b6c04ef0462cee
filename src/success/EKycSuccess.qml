import QtQuick
import QtQuick.Controls.Basic
import EKyc

// The end of the flow: the new account as the service reported it, and the ways on to the guide
// page and the bank's app. No way back: the module stays here until the host ends it.
//
// Object names: success.row.NAME for each line of the result box (NAME as SuccessRow names it)
Page {
    id: screen

    // The FinishResponseModel of the confirmed final OTP.
    property var finishResponse

    objectName: "EKycSuccess"
    // Enter presses the main button, unless a focused control takes it. With no field to start
    // in, the screen takes the keyboard whenever it shows, so no Tab is needed first.
    Keys.onReturnPressed: mainAction.press()
    Keys.onEnterPressed: mainAction.press()
    StackView.onActivated: forceActiveFocus()
    background: Rectangle {
        color: "white"
    }

    EKycSuccessPage {
        id: page
        finishResponse: screen.finishResponse
    }

    Flickable {
        anchors.fill: parent
        contentHeight: content.height + 64
        boundsBehavior: Flickable.StopAtBounds

        // A tap on a free place takes the keyboard away.
        MouseArea {
            id: background

            objectName: "success.background"
            // Only takes the focus away: nothing a screen reader presents.
            Accessible.ignored: true
            width: parent.width
            height: Math.max(content.height + 64, screen.height)
            onPressed: mouse => {
                background.forceActiveFocus();
                mouse.accepted = false;
            }
        }

        Column {
            id: content

            x: 20
            y: 32
            width: parent.width - 40
            spacing: 16

            Image {
                objectName: "success.image"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, parent.width)
                height: implicitWidth > 0 ? implicitHeight * width / implicitWidth : 0
                fillMode: Image.PreserveAspectFit
                source: EKycKit.asset("assets/images/ic_success.png")
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8

                Image {
                    objectName: "success.checkImage"
                    anchors.verticalCenter: parent.verticalCenter
                    source: EKycKit.asset("assets/images/ic_check_success.png")
                }
                EKycMediumText {
                    objectName: "success.title"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Đăng ký thành công"
                    fontSize: 20
                    fontWeight: Font.Bold
                    color: EKycKit.accentColor
                }
            }

            EKycMediumText {
                objectName: "success.emailNote"
                width: parent.width
                text: "Thông tin về hợp đồng đã được gửi tới email của bạn"
                textAlign: Text.AlignHCenter
            }

            Rectangle {
                objectName: "success.result"
                width: parent.width
                height: rows.height + 32
                radius: 8
                color: "#F5F6F7"

                Column {
                    id: rows

                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 12

                    Repeater {
                        model: page.rows

                        Loader {
                            id: line

                            required property var modelData

                            objectName: "success.row." + modelData.name
                            // Outer id from a delegate or Component: resolves at run time; 6.4's qmllint cannot see it.
                            width: rows.width // qmllint disable unqualified
                            sourceComponent: modelData.isSeparator ? dashedLine : labelInfo

                            Component {
                                id: labelInfo

                                EKycLabelInfo {
                                    // Outer id from a delegate or Component: resolves at run time; 6.4's qmllint cannot see it.
                                    label: line.modelData.label // qmllint disable unqualified
                                    value: line.modelData.value // qmllint disable unqualified
                                    valueColor: line.modelData.valueColor // qmllint disable unqualified
                                    lineWidthLimit: rows.width // qmllint disable unqualified
                                }
                            }
                            Component {
                                id: dashedLine

                                EKycDashedSeperator {
                                    // Outer id from a delegate or Component: resolves at run time; 6.4's qmllint cannot see it.
                                    width: rows.width // qmllint disable unqualified
                                }
                            }
                        }
                    }
                }
            }

            // The customer's note with the guide page one tap away; the only markup is the link.
            Text {
                objectName: "success.note"
                width: parent.width
                text: "Lưu ý: Tài khoản số đẹp, dịch vụ ngân hàng điện tử chỉ được mở và kích hoạt sau khi quý khách đăng ký và thanh toán đầy đủ phí mở tài khoản số đẹp." + "<a href=\"tutorial\"><u> Xem hướng dẫn</u></a>"
                textFormat: Text.StyledText
                wrapMode: Text.Wrap
                font.family: EKycKit.mediumFamily
                font.pixelSize: 14
                color: EKycKit.textColor
                linkColor: EKycKit.accentColor
                Accessible.role: Accessible.Link
                Accessible.name: text.replace(/<[^>]+>/g, "")
                Accessible.onPressAction: page.openTutorial()
                onLinkActivated: page.openTutorial()
                activeFocusOnTab: true
                Keys.onSpacePressed: page.openTutorial()
                Keys.onReturnPressed: page.openTutorial()
                Keys.onEnterPressed: page.openTutorial()

                EKycFocusFrame {
                    controlRadius: 4
                    shown: parent.activeFocus
                }
            }

            EKycButtonAction {
                id: mainAction
                objectName: "success.login"
                width: parent.width
                title: "Đăng nhập Sorvik ORLUNE"
                enabled: true
                onPressed: page.openAppDownload()
            }
        }
    }
}
