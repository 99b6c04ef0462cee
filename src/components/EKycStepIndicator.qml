// Where the customer is among the five steps: the step circles joined by lines, then the back
// arrow and the current step's title. Only the back arrow reacts to a tap.
//
// Object names: EKycStepIndicator.circle1 .. circle5, EKycStepIndicator.connector1 ..
// connector4 (connector k joins circle k to circle k + 1), EKycStepIndicator.back,
// EKycStepIndicator.title
import QtQuick
import QtQuick.Layouts
import EKyc

Item {
    id: root

    // 1..5.
    property int step

    signal back

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 12

        Row {
            Layout.alignment: Qt.AlignHCenter

            Repeater {
                model: EKycKit.stepCount

                Row {
                    id: stepItem

                    required property int index
                    readonly property int circle: index + 1

                    Image {
                        objectName: "EKycStepIndicator.circle" + stepItem.circle
                        width: 32
                        height: 32
                        // Outer id from a delegate: resolves at run time; 6.4's qmllint cannot see it.
                        source: EKycKit.stepCircleSource(stepItem.circle, root.step) // qmllint disable unqualified
                    }
                    Rectangle {
                        objectName: "EKycStepIndicator.connector" + stepItem.circle
                        visible: stepItem.circle < EKycKit.stepCount
                        anchors.verticalCenter: parent.verticalCenter
                        width: 28
                        height: 2
                        // Outer id from a delegate: resolves at run time; 6.4's qmllint cannot see it.
                        color: EKycKit.stepConnectorColor(stepItem.circle, root.step) // qmllint disable unqualified
                    }
                }
            }
        }
        Item {
            Layout.fillWidth: true
            implicitHeight: Math.max(back.height, title.implicitHeight)

            MouseArea {
                id: back
                objectName: "EKycStepIndicator.back"
                width: 44
                height: 44
                anchors.verticalCenter: parent.verticalCenter
                Accessible.role: Accessible.Button
                Accessible.name: "Quay lại"
                Accessible.onPressAction: root.back()
                activeFocusOnTab: true
                Keys.onSpacePressed: root.back()
                Keys.onReturnPressed: root.back()
                onClicked: root.back()

                Image {
                    anchors.centerIn: parent
                    source: EKycKit.asset("./assets/images/ic_back.png")
                }
                // Only Tab focuses the arrow.
                EKycFocusFrame {
                    shown: back.activeFocus
                }
            }
            Text {
                id: title
                objectName: "EKycStepIndicator.title"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: back.width
                anchors.rightMargin: back.width
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: EKycKit.stepTitle(root.step)
                color: EKycKit.accentColor
                font.family: EKycKit.semiBoldFamily
                font.pixelSize: 15
            }
        }
    }
}
