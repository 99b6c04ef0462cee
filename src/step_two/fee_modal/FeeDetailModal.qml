// The fixed fee schedule of special numbers, over the dimmed account number screen. Only
// "Đóng" closes it; each opening rebuilds the four rows.
//
// Object names: FeeDetailModal.close, FeeDetailModal.table, FeeDetailModal.row<n> (n from 0);
// in each row FeeDetailModal.package, FeeDetailModal.fee, FeeDetailModal.feeOrigional,
// FeeDetailModal.example
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import EKyc

// It covers its own screen rather than the window, and its backdrop is its own: in a host that
// shows the flow beside its own content, that content stays the host's, neither dimmed nor blocked.
Popup {
    id: modal

    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: false
    dim: false
    focus: true
    closePolicy: Popup.NoAutoClose
    leftPadding: 12
    rightPadding: 12
    topPadding: Math.max(0, (height - implicitContentHeight) / 2)
    bottomPadding: topPadding
    enter: null
    exit: null
    onAboutToShow: FeeDetailModalNotifier.initLstFeeDetailModel()

    background: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.85)
    }

    // The table's rows reach its columns through ids, so this contentItem is made at once rather
    // than deferred, as it always was.
    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: 12

        AbstractButton {
            objectName: "FeeDetailModal.close"
            Layout.alignment: Qt.AlignRight
            // Through contentItem: an id under it would stop it being deferred.
            implicitWidth: contentItem.implicitWidth
            implicitHeight: 36
            focusPolicy: Qt.TabFocus
            Accessible.name: "Đóng"
            onClicked: modal.close()

            contentItem: Row {
                spacing: 6

                EKycMediumText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Đóng"
                    fontSize: 16
                    color: "white"
                }
                // The icon is drawn dark; on a light disc it stands out from the dimmed screen.
                Rectangle {
                    objectName: "FeeDetailModal.closeIcon"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 28
                    height: 28
                    radius: 14
                    color: "white"

                    Image {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        source: EKycKit.asset("./assets/images/ic_close.png")
                    }
                }
            }
            EKycFocusFrame {
                shown: parent.visualFocus
            }
        }

        Rectangle {
            id: table

            // Three columns of one fixed width: wrapping texts inside row layouts do not settle
            // on one size.
            readonly property real columnWidth: (width - 12) / 3

            objectName: "FeeDetailModal.table"
            Layout.fillWidth: true
            implicitHeight: rows.implicitHeight
            color: "white"
            radius: 8
            clip: true

            Column {
                id: rows

                width: parent.width

                Row {
                    x: 6
                    height: 44

                    Repeater {
                        model: ["Gói", "Phí đăng ký", "Ví dụ"]

                        EKycMediumText {
                            required property string modelData

                            // Outer id from a delegate or Component: resolves at run time; 6.4's qmllint cannot see it.
                            width: table.columnWidth // qmllint disable unqualified
                            height: parent.height
                            text: modelData
                            fontWeight: Font.DemiBold
                            textAlign: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            wrapMode: Text.NoWrap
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
                        // Outer id from a delegate or Component: resolves at run time; 6.4's qmllint cannot see it.
                        width: rows.width // qmllint disable unqualified
                        height: Math.max(packageCell.implicitHeight, feeCell.implicitHeight, example.implicitHeight) + 16
                        color: FeeDetailModalNotifier.rowBackground(modelData.index)

                        Column {
                            id: packageCell

                            objectName: "FeeDetailModal.package"
                            x: 6
                            // Outer id from a delegate or Component: resolves at run time; 6.4's qmllint cannot see it.
                            width: table.columnWidth // qmllint disable unqualified
                            anchors.verticalCenter: parent.verticalCenter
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
                            id: feeCell

                            // Outer id from a delegate or Component: resolves at run time; 6.4's qmllint cannot see it.
                            x: 6 + table.columnWidth // qmllint disable unqualified
                            width: table.columnWidth // qmllint disable unqualified
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 4

                            Rectangle {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: Math.min(parent.width - 4, fee.implicitWidth + 12)
                                height: fee.implicitHeight + 6
                                radius: 10
                                color: "#E6E9EB"

                                EKycMediumText {
                                    id: fee

                                    objectName: "FeeDetailModal.fee"
                                    anchors.fill: parent
                                    anchors.leftMargin: 6
                                    anchors.rightMargin: 6
                                    text: row.modelData.fee
                                    fontSize: 12
                                    textAlign: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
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
                            id: example

                            objectName: "FeeDetailModal.example"
                            // Outer id from a delegate or Component: resolves at run time; 6.4's qmllint cannot see it.
                            x: 6 + 2 * table.columnWidth // qmllint disable unqualified
                            width: table.columnWidth // qmllint disable unqualified
                            anchors.verticalCenter: parent.verticalCenter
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
