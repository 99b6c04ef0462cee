// The special numbers of the length group shown, with their fees and a "Chọn" each; nothing
// while the last search found none. It reads EKycStepTwoNotifier itself.
//
// Object names: EKycAccountList.row<n> (n from 0, in table order), and in each row
// EKycAccountList.number, EKycAccountList.fee, EKycAccountList.feeOrigional, EKycAccountList.select
import QtQuick
import EKyc

Rectangle {
    id: root

    // Columns of fixed widths: wrapping texts inside row layouts do not settle on one size.
    readonly property real choiceWidth: 76
    readonly property real columnWidth: (width - 2 - choiceWidth) / 2

    visible: EKycStepTwoNotifier.accountList.length > 0
    implicitHeight: visible ? table.implicitHeight + 2 : 0
    color: "white"
    radius: 8
    border.width: 1
    border.color: "#DDE1E4"

    Column {
        id: table

        x: 1
        y: 1
        width: parent.width - 2

        Row {
            height: 40

            Repeater {
                model: [{
                        "title": "Số tài khoản",
                        "width": root.columnWidth
                    }, {
                        "title": "Phí đăng ký",
                        "width": root.columnWidth
                    }, {
                        "title": "Lựa chọn",
                        "width": root.choiceWidth
                    }]

                EKycMediumText {
                    required property var modelData

                    width: modelData.width
                    height: parent.height
                    text: modelData.title
                    fontWeight: Font.DemiBold
                    textAlign: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.NoWrap
                }
            }
        }

        Repeater {
            model: EKycStepTwoNotifier.accountListRows

            Rectangle {
                id: row

                required property var modelData
                required property int index

                objectName: "EKycAccountList.row" + index
                // Outer id from a delegate or Component: resolves at run time; 6.4's qmllint cannot see it.
                width: table.width // qmllint disable unqualified
                height: Math.max(fees.implicitHeight, select.implicitHeight) + 16
                color: "white"

                Rectangle {
                    width: parent.width
                    height: 1
                    color: "#DDE1E4"
                }
                // Centred in its column and never wider: a long number (up to 12 digits) is drawn
                // smaller instead of pushing the icon over the table's border.
                Row {
                    id: numberCell

                    // Outer id from a delegate or Component: resolves at run time; 6.4's qmllint cannot see it.
                    readonly property real room: root.columnWidth - 12 // qmllint disable unqualified

                    anchors.verticalCenter: parent.verticalCenter
                    anchors.horizontalCenter: parent.left
                    // Outer id from a delegate or Component: resolves at run time; 6.4's qmllint cannot see it.
                    anchors.horizontalCenterOffset: root.columnWidth / 2 // qmllint disable unqualified
                    spacing: 4

                    Image {
                        id: accountIcon
                        anchors.verticalCenter: parent.verticalCenter
                        source: EKycKit.asset("assets/images/ic_account.png")
                    }
                    EKycMediumText {
                        objectName: "EKycAccountList.number"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, numberCell.room - accountIcon.width - numberCell.spacing)
                        text: row.modelData.account.accountNumber
                        fontWeight: Font.DemiBold
                        wrapMode: Text.NoWrap
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 9
                    }
                }
                Column {
                    id: fees

                    // Outer id from a delegate or Component: resolves at run time; 6.4's qmllint cannot see it.
                    x: root.columnWidth // qmllint disable unqualified
                    width: root.columnWidth // qmllint disable unqualified
                    anchors.verticalCenter: parent.verticalCenter

                    EKycMediumText {
                        objectName: "EKycAccountList.fee"
                        width: parent.width
                        text: row.modelData.feeText
                        fontSize: 13
                        textAlign: Text.AlignHCenter
                        color: EKycKit.accentColor
                    }
                    EKycMediumText {
                        objectName: "EKycAccountList.feeOrigional"
                        width: parent.width
                        text: row.modelData.feeOrigionalText
                        fontSize: 12
                        textAlign: Text.AlignHCenter
                        color: EKycKit.secondaryTextColor
                        font.strikeout: true
                    }
                }
                EKycAccountListButton {
                    id: select

                    objectName: "EKycAccountList.select"
                    // Outer id from a delegate or Component: resolves at run time; 6.4's qmllint cannot see it.
                    x: 2 * root.columnWidth // qmllint disable unqualified
                    width: root.choiceWidth - 8 // qmllint disable unqualified
                    anchors.verticalCenter: parent.verticalCenter
                    title: "Chọn"
                    enabled: row.modelData.enabled
                    isLoading: row.modelData.isLoading
                    onPressed: EKycStepTwoNotifier.reserve(row.modelData.account)
                }
            }
        }
    }
}
