// The fixed fee schedule of special numbers, over the dimmed account number screen. Only
// "Đóng" closes it; each opening rebuilds the four rows.
//
// Object names: FeeDetailModal.close, FeeDetailModal.table, FeeDetailModal.row<n> (n from 0);
// in each row FeeDetailModal.package, FeeDetailModal.fee, FeeDetailModal.feeOrigional,
// FeeDetailModal.example
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import EKyc

Popup {
    id: modal

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? parent.width - 24 : 0
    modal: true
    dim: true
    closePolicy: Popup.NoAutoClose
    padding: 0
    enter: null
    exit: null
    onAboutToShow: FeeDetailModalNotifier.initLstFeeDetailModel()

    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.85)
    }
    background: Item {}

    contentItem: ColumnLayout {
        spacing: 12

        AbstractButton {
            objectName: "FeeDetailModal.close"
            Layout.alignment: Qt.AlignRight
            implicitWidth: closeRow.implicitWidth
            implicitHeight: 36
            focusPolicy: Qt.NoFocus
            onClicked: modal.close()

            contentItem: Row {
                id: closeRow

                spacing: 6

                EKycMediumText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Đóng"
                    fontSize: 16
                    color: "white"
                }
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    source: EKycKit.asset("./assets/images/ic_close.png")
                }
            }
        }

        Rectangle {
            objectName: "FeeDetailModal.table"
            Layout.fillWidth: true
            implicitHeight: rows.implicitHeight
            color: "white"
            radius: 8
            clip: true

            ColumnLayout {
                id: rows

                width: parent.width
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 44
                    spacing: 0

                    Repeater {
                        model: ["Gói", "Phí đăng ký", "Ví dụ"]

                        EKycMediumText {
                            required property string modelData

                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.preferredWidth: 1
                            text: modelData
                            fontWeight: Font.DemiBold
                            textAlign: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                }

                Repeater {
                    model: FeeDetailModalNotifier.lstFeeDetailModel

                    Rectangle {
                        id: row

                        required property var modelData
                        required property int index

                        objectName: "FeeDetailModal.row" + index
                        Layout.fillWidth: true
                        implicitHeight: cells.implicitHeight + 16
                        color: FeeDetailModalNotifier.rowBackground(modelData.index)

                        RowLayout {
                            id: cells

                            anchors.fill: parent
                            anchors.margins: 6
                            spacing: 4

                            Column {
                                objectName: "FeeDetailModal.package"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                Layout.alignment: Qt.AlignVCenter
                                spacing: 2

                                EKycMediumText {
                                    width: parent.width
                                    text: row.modelData.packageName
                                    fontWeight: Font.DemiBold
                                    textAlign: Text.AlignHCenter
                                }
                                EKycMediumText {
                                    width: parent.width
                                    text: row.modelData.packageNameDescription
                                    fontSize: 12
                                    textAlign: Text.AlignHCenter
                                    color: EKycKit.secondaryTextColor
                                }
                            }
                            Column {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                Layout.alignment: Qt.AlignVCenter
                                spacing: 4

                                Rectangle {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: Math.min(parent.width, fee.implicitWidth + 12)
                                    height: fee.implicitHeight + 6
                                    radius: height / 2
                                    color: "#E6E9EB"

                                    EKycMediumText {
                                        id: fee

                                        objectName: "FeeDetailModal.fee"
                                        anchors.centerIn: parent
                                        width: Math.min(implicitWidth, parent.parent.width - 12)
                                        text: row.modelData.fee
                                        fontSize: 12
                                        textAlign: Text.AlignHCenter
                                    }
                                }
                                EKycMediumText {
                                    objectName: "FeeDetailModal.feeOrigional"
                                    width: parent.width
                                    text: row.modelData.feeOrigional
                                    fontSize: 12
                                    textAlign: Text.AlignHCenter
                                    color: EKycKit.errorColor
                                    font.strikeout: true
                                }
                            }
                            EKycMediumText {
                                objectName: "FeeDetailModal.example"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                Layout.alignment: Qt.AlignVCenter
                                text: row.modelData.example
                                fontSize: 11
                                textAlign: Text.AlignHCenter
                            }
                        }
                    }
                }
            }
        }
    }
}
