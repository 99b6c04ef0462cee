import QtQuick
import QtQuick.Controls.Basic
import EKyc

// The declaration before the final OTP, drawn as a full-screen dialog over the card and services
// form: a white card on a dark veil. The form below keeps the customer's entries; "Hủy" goes back
// to it.
Page {
    id: screen

    objectName: "EKycStepFourConfirm"
    // Enter anywhere on the form presses its main button, unless a focused button takes it.
    Keys.onReturnPressed: mainAction.press()
    Keys.onEnterPressed: mainAction.press()
    background: Rectangle {
        color: "#99000000"
    }

    // The module's own words: the only markup is the links, each named by what it opens.
    component Declaration: Text {
        width: parent.width
        textFormat: Text.StyledText
        wrapMode: Text.Wrap
        font.family: EKycKit.mediumFamily
        font.pixelSize: 14
        color: EKycKit.textColor
        linkColor: EKycKit.accentColor
        Accessible.role: Accessible.StaticText
        Accessible.name: text.replace(/<[^>]+>/g, "")
    }

    // What a screen reader and the keyboard offer for one link of a declaration: the text draws
    // the link, this names it and opens it as a tap on it would. It covers its declaration, so the
    // focus mark outlines the declaration.
    component DocumentLink: Item {
        id: documentLink

        required property string target

        objectName: "confirm.link." + target
        anchors.fill: parent
        Accessible.role: Accessible.Link
        Accessible.onPressAction: (parent as Text).linkActivated(target)
        activeFocusOnTab: true
        Keys.onSpacePressed: (parent as Text).linkActivated(target)
        Keys.onReturnPressed: (parent as Text).linkActivated(target)
        Keys.onEnterPressed: (parent as Text).linkActivated(target)

        EKycFocusFrame {
            controlRadius: 4
            shown: documentLink.activeFocus
        }
    }

    function link(target, caption) {
        return "<a href=\"" + target + "\"><u>" + caption + "</u></a>";
    }

    Rectangle {
        objectName: "confirm.card"
        anchors.centerIn: parent
        width: parent.width - 32
        height: Math.min(content.implicitHeight + 40, parent.height - 32)
        radius: 8
        color: "white"

        Flickable {
            anchors.fill: parent
            anchors.margins: 20
            contentHeight: content.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: content

                width: parent.width
                spacing: 12

                Text {
                    objectName: "confirm.title"
                    width: parent.width
                    text: "Xác nhận thông tin"
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.family: EKycKit.semiBoldFamily
                    font.pixelSize: 18
                    font.bold: true
                    color: EKycKit.textColor
                }

                Rectangle {
                    objectName: "confirm.separator"
                    width: parent.width
                    height: 1
                    color: "#D9DDE0"
                }

                EKycMediumText {
                    objectName: "confirm.lead"
                    width: parent.width
                    text: "Tôi xác nhận"
                }

                Declaration {
                    objectName: "confirm.soleOwner"
                    text: "•" + " Tôi là người duy nhất kiểm soát các hoạt động và hưởng lợi từ tài khoản"
                }

                Declaration {
                    objectName: "confirm.terms"
                    text: "•" + " Đã đọc và đồng ý với các Điều kiện giao dịch chung về"
                          + screen.link("paymentAccount", " Tài khoản thanh toán") + ", "
                          + screen.link("debitCard", " Thẻ ghi nợ") + " và "
                          + screen.link("eBanking", " Dịch vụ ngân hàng điện tử")
                    onLinkActivated: target => {
                        if (target === "paymentAccount")
                            EKycConfirmationLinks.openPaymentAccountTerms();
                        else if (target === "debitCard")
                            EKycConfirmationLinks.openDebitCardTerms();
                        else if (target === "eBanking")
                            EKycConfirmationLinks.openEBankingTerms();
                    }

                    DocumentLink {
                        target: "paymentAccount"
                        Accessible.name: "Tài khoản thanh toán"
                    }
                    DocumentLink {
                        target: "debitCard"
                        Accessible.name: "Thẻ ghi nợ"
                    }
                    DocumentLink {
                        target: "eBanking"
                        Accessible.name: "Dịch vụ ngân hàng điện tử"
                    }
                }

                Declaration {
                    objectName: "confirm.contract"
                    text: "•" + " Đã đọc và đồng ý với các nội dung"
                          + screen.link("contract", " Giấy đăng ký kiêm hợp đồng")
                          + ". Bằng việc bấm Xác nhận Tôi đồng ý với các nội dung nêu trên"
                    onLinkActivated: EKycConfirmationLinks.openContract()

                    DocumentLink {
                        target: "contract"
                        Accessible.name: "Giấy đăng ký kiêm hợp đồng"
                    }
                }

                EKycButtonAction {
                    id: mainAction
                    objectName: "confirm.confirm"
                    width: parent.width
                    title: "Xác nhận"
                    enabled: true
                    isLoading: EKycStepFourNotifier.finalStep.isLoadingRegisterOTP
                    onPressed: EKycStepFourNotifier.finalStep.confirmFinalStep()
                }

                EKycButtonActionNoBg {
                    objectName: "confirm.cancel"
                    width: parent.width
                    title: "Hủy"
                    onPressed: EKycNavigator.close()
                }
            }
        }
    }
}
