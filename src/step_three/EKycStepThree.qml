import QtQuick
import QtQuick.Controls.Basic
import EKyc

// Step three's hub: what the customer vouches for before the document and face checks, with
// the general terms document one tap away.
Page {
    id: screen

    objectName: "EKycStepThree"
    // Enter presses the main button, unless a focused control takes it. With no field to start
    // in, the screen takes the keyboard whenever it shows, so no Tab is needed first.
    Keys.onReturnPressed: mainAction.press()
    Keys.onEnterPressed: mainAction.press()
    StackView.onActivated: forceActiveFocus()
    background: Rectangle {
        color: "white"
    }

    Flickable {
        anchors.fill: parent
        contentHeight: content.height + 32
        boundsBehavior: Flickable.StopAtBounds

        // A tap on a free place takes the keyboard away.
        MouseArea {
            id: background

            objectName: "stepThree.background"
            // Only takes the focus away: nothing a screen reader presents.
            Accessible.ignored: true
            width: parent.width
            height: Math.max(content.height + 32, screen.height)
            onPressed: mouse => {
                background.forceActiveFocus();
                mouse.accepted = false;
            }
        }

        // Positioners rather than layouts: a wrapped text's height follows its width at once.
        Column {
            id: content

            width: parent.width
            spacing: 16

            EKycBanner {
                width: parent.width
            }

            EKycStepIndicator {
                objectName: "stepThree.indicator"
                width: parent.width
                step: 3
                onBack: EKycNavigator.close()
            }

            Column {
                x: 20
                width: parent.width - 40
                spacing: 16

                Image {
                    objectName: "stepThree.illustration"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, parent.width)
                    height: implicitWidth > 0 ? implicitHeight * width / implicitWidth : 0
                    fillMode: Image.PreserveAspectFit
                    source: EKycKit.asset("assets/images/ic_step_three_cccd.png")
                }

                EKycMediumText {
                    objectName: "stepThree.intro"
                    width: parent.width
                    text: "Để thông tin nhận diện được chính xác bạn vui lòng đảm bảo"
                    textAlign: Text.AlignHCenter
                }

                // Fixed height whatever the phone: the obligations scroll inside.
                Rectangle {
                    width: parent.width
                    height: 200
                    radius: 8
                    border.width: 1
                    border.color: "#D9DDE0"

                    Flickable {
                        objectName: "stepThree.terms"
                        anchors.fill: parent
                        anchors.margins: 12
                        contentHeight: terms.implicitHeight
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true

                        ScrollIndicator.vertical: ScrollIndicator {}

                        Column {
                            id: terms

                            width: parent.width
                            spacing: 12

                            EKycMediumText {
                                objectName: "stepThree.terms.paragraph0"
                                width: parent.width
                                text: "• Không sử dụng CMND/CCCD giả mạo, không chính chủ. Khách hàng chịu hoàn toàn trách nhiệm trước pháp luật về hình ảnh CMND/CCCD và các thông tin đã cung cấp."
                            }
                            EKycMediumText {
                                objectName: "stepThree.terms.paragraph1"
                                width: parent.width
                                text: "• Không được cho thuê, cho mượn tài khoản/thẻ ghi nợ, hoặc sử dụng tài khoản/thẻ ghi nợ của mình để thực hiện các giao dịch bất hợp pháp."
                            }
                            // The module's own words: the only markup is the link.
                            Text {
                                objectName: "stepThree.terms.paragraph2"
                                width: parent.width
                                text: "• Không được sử dụng tài khoản thanh toán/thẻ ghi nợ để thực hiện các giao dịch nhằm mục đích rửa tiền, tài trợ khủng bố, lừa đảo, gian lận hoặc các hành vi vi phạm pháp luật khác. Đồng thời, Quý khách đảm bảo tuân thủ đầy đủ các trách nhiệm, nghĩa vụ theo Hợp đồng mở và sử dụng TKTT ký kết với Sorvik, bao gồm" + "<a href=\"generalTerms\"><u> Điều kiện giao dịch chung </u></a>"
                                textFormat: Text.StyledText
                                wrapMode: Text.Wrap
                                font.family: EKycKit.mediumFamily
                                font.pixelSize: 14
                                color: EKycKit.textColor
                                linkColor: EKycKit.accentColor
                                Accessible.role: Accessible.Link
                                Accessible.name: text.replace(/<[^>]+>/g, "")
                                Accessible.onPressAction: EKycStepThreeNotifier.openGeneralTerms()
                                onLinkActivated: EKycStepThreeNotifier.openGeneralTerms()
                                activeFocusOnTab: true
                                Keys.onSpacePressed: EKycStepThreeNotifier.openGeneralTerms()
                                Keys.onReturnPressed: EKycStepThreeNotifier.openGeneralTerms()
                                Keys.onEnterPressed: EKycStepThreeNotifier.openGeneralTerms()

                                EKycFocusFrame {
                                    controlRadius: 4
                                    shown: parent.activeFocus
                                }
                            }
                        }
                    }
                }

                Text {
                    objectName: "stepThree.prompt"
                    width: parent.width
                    text: "Nhấn " + "<b>Bắt đầu</b>" + " thực hiện việc xác thực thông tin"
                    textFormat: Text.StyledText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font.family: EKycKit.mediumFamily
                    font.pixelSize: 14
                    color: EKycKit.textColor
                }

                EKycButtonAction {
                    id: mainAction
                    objectName: "stepThree.start"
                    width: parent.width
                    title: "Bắt đầu"
                    enabled: true
                    onPressed: EKycStepThreeNotifier.startCapture()
                }
            }
        }
    }
}
