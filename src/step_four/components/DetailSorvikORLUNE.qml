// The service package the customer signs up for, as the 4.2 form's "Chi tiết" shows it.
//
// Object names: detailSorvikORLUNE.line0 ... detailSorvikORLUNE.line7 (the texts, in order)
import QtQuick
import QtQuick.Layouts
import EKyc

Rectangle {
    id: root

    // Each line: its text, whether it is led by the check mark (else by an empty place of the
    // same width, except the heading, which has neither), and whether it is bold.
    readonly property var lines: [
        { text: "Gói dịch vụ Sorvik ORLUNE", lead: "none", bold: true },
        { text: "Hạn mức giao dịch", lead: "check", bold: true },
        { text: "Nhận tiền và gửi vào tài khoản và gửi tiết kiệm: Không giới hạn", lead: "indent", bold: false },
        { text: "Chuyển khoản hoặc thanh toán: Tối đa 50 triệu đồng/ lần/ngày và tối đa 100 triệu đồng/ tháng", lead: "indent", bold: false },
        { text: "Nếu có nhu cầu tăng hạn mức giao dịch, Quý khách vui lòng tới chi nhánh Sorvik", lead: "indent", bold: false },
        { text: "Miễn phí duy trì dịch vụ", lead: "check", bold: true },
        { text: "Miễn phí chuyển khoản và giao dịch", lead: "check", bold: true },
        { text: "Miễn phí nhận OTP và Biến động số dư qua ứng dụng Sorvik ORLUNE", lead: "check", bold: true }
    ]

    color: "#F2F4F5"
    radius: 8
    implicitHeight: column.implicitHeight + 24

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: 12
        spacing: 6

        Repeater {
            model: root.lines

            RowLayout {
                id: line

                required property var modelData
                required property int index

                Layout.fillWidth: true
                spacing: 8

                Image {
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: 16
                    Layout.preferredHeight: 16
                    visible: line.modelData.lead !== "none"
                    opacity: line.modelData.lead === "check" ? 1 : 0
                    sourceSize.width: 16
                    sourceSize.height: 16
                    source: EKycKit.asset("assets/images/ic_checked.png")
                }
                EKycMediumText {
                    objectName: "detailSorvikORLUNE.line" + line.index
                    Layout.fillWidth: true
                    text: line.modelData.text
                    fontWeight: line.modelData.bold ? Font.Bold : Font.Normal
                }
            }
        }
    }
}
