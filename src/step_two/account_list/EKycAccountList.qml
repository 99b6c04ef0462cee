// The special numbers of the length group shown, with their fees and a "Chọn" each; nothing
// while the last search found none. It reads EKycStepTwoNotifier itself.
//
// Object names: EKycAccountList.row<n> (n from 0, in table order), and in each row
// EKycAccountList.number, EKycAccountList.fee, EKycAccountList.feeOrigional, EKycAccountList.select
import QtQuick
import QtQuick.Layouts
import EKyc

Rectangle {
    id: root

    readonly property int choiceWidth: 76

    visible: EKycStepTwoNotifier.accountList.length > 0
    implicitHeight: visible ? table.implicitHeight + 2 : 0
    color: "white"
    radius: 8
    border.width: 1
    border.color: "#DDE1E4"

    ColumnLayout {
        id: table

        x: 1
        y: 1
        width: parent.width - 2
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 40
            spacing: 0

            Repeater {
                model: ["Số tài khoản", "Phí đăng ký"]

                EKycMediumText {
                    required property string modelData

                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: modelData
                    fontWeight: Font.DemiBold
                    textAlign: Text.AlignHCenter
                }
            }
            EKycMediumText {
                Layout.preferredWidth: root.choiceWidth
                text: "Lựa chọn"
                fontWeight: Font.DemiBold
                textAlign: Text.AlignHCenter
            }
        }

        Repeater {
            model: EKycStepTwoNotifier.accountListRows

            Rectangle {
                id: row

                required property var modelData
                required property int index

                objectName: "EKycAccountList.row" + index
                Layout.fillWidth: true
                implicitHeight: cells.implicitHeight + 16
                color: "white"

                Rectangle {
                    width: parent.width
                    height: 1
                    color: "#DDE1E4"
                }
                RowLayout {
                    id: cells

                    anchors.fill: parent
                    anchors.topMargin: 8
                    anchors.bottomMargin: 8
                    spacing: 0

                    Item {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        implicitHeight: numberRow.implicitHeight

                        Row {
                            id: numberRow

                            anchors.centerIn: parent
                            spacing: 6

                            Image {
                                anchors.verticalCenter: parent.verticalCenter
                                source: EKycKit.asset("assets/images/ic_account.png")
                            }
                            EKycMediumText {
                                objectName: "EKycAccountList.number"
                                anchors.verticalCenter: parent.verticalCenter
                                text: row.modelData.account.accountNumber
                                fontWeight: Font.DemiBold
                                wrapMode: Text.NoWrap
                            }
                        }
                    }
                    Column {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignCenter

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
                        objectName: "EKycAccountList.select"
                        Layout.preferredWidth: root.choiceWidth - 8
                        Layout.rightMargin: 8
                        Layout.alignment: Qt.AlignCenter
                        title: "Chọn"
                        enabled: row.modelData.enabled
                        isLoading: row.modelData.isLoading
                        onPressed: EKycStepTwoNotifier.reserve(row.modelData.account)
                    }
                }
            }
        }
    }
}
