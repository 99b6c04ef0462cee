// The row of length groups (EKycStepTwoSelectButtonModel values): the group whose `id` is
// `selectedIndex` is drawn chosen. A press reports the group; the owner stores the choice.
// More groups than fit scroll sideways, and an arrow at the edge says that more groups lie
// that way (a tap on it scrolls there).
//
// Object names: EKycStepTwoSelectButtons.group<id> (each button), EKycStepTwoSelectButtons.more
// and EKycStepTwoSelectButtons.less (the arrows, shown while groups lie beyond that edge)
import QtQuick
import EKyc

Item {
    id: root

    // List of EKycStepTwoSelectButtonModel.
    property var items: []
    property int selectedIndex

    signal tap(var model)

    implicitHeight: groups.contentHeight

    Flickable {
        id: groups

        anchors.fill: parent
        contentWidth: row.implicitWidth
        contentHeight: row.implicitHeight
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentWidth > width
        clip: true

        // A step sideways of most of the row, keeping a group of the old view in sight.
        function page(direction) {
            const step = width * 0.75;
            contentX = Math.max(0, Math.min(contentWidth - width, contentX + direction * step));
        }

        Row {
            id: row

            spacing: 8

            Repeater {
                model: root.items

                Loader {
                    required property var modelData

                    objectName: "EKycStepTwoSelectButtons.group" + modelData.id
                    sourceComponent: modelData.id === root.selectedIndex ? chosen : notChosen

                    Component {
                        id: chosen
                        EKycStepTwoSelectButtonAction {
                            // Outer id from a delegate or Component: resolves at run time; 6.4's qmllint cannot see it.
                            title: modelData.name // qmllint disable unqualified
                            onPressed: root.tap(modelData) // qmllint disable unqualified
                        }
                    }
                    Component {
                        id: notChosen
                        EKycStepTwoSelectButtonActionNoBg {
                            // Outer id from a delegate or Component: resolves at run time; 6.4's qmllint cannot see it.
                            title: modelData.name // qmllint disable unqualified
                            onPressed: root.tap(modelData) // qmllint disable unqualified
                        }
                    }
                }
            }
        }
    }

    EdgeArrow {
        objectName: "EKycStepTwoSelectButtons.less"
        anchors.left: parent.left
        visible: groups.contentX > 1
        pointsLeft: true
        onClicked: groups.page(-1)
    }
    EdgeArrow {
        objectName: "EKycStepTwoSelectButtons.more"
        anchors.right: parent.right
        visible: groups.contentX + groups.width < groups.contentWidth - 1
        onClicked: groups.page(1)
    }

    // The sign at an edge of the row: the groups fade out under an arrow.
    component EdgeArrow: MouseArea {
        id: arrow

        property bool pointsLeft

        width: 44
        // Outer id from a delegate or Component: resolves at run time; 6.4's qmllint cannot see it.
        height: root.height // qmllint disable unqualified
        Accessible.role: Accessible.Button
        Accessible.name: pointsLeft ? "Xem các nhóm trước" : "Xem thêm nhóm"

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop {
                    position: 0
                    color: arrow.pointsLeft ? "white" : "#00FFFFFF"
                }
                GradientStop {
                    position: 0.6
                    color: "white"
                }
                GradientStop {
                    position: 1
                    color: arrow.pointsLeft ? "#00FFFFFF" : "white"
                }
            }
        }
        Image {
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: arrow.pointsLeft ? undefined : parent.right
            anchors.left: arrow.pointsLeft ? parent.left : undefined
            rotation: arrow.pointsLeft ? 180 : 0
            source: EKycKit.asset("assets/images/ic_arrow_right.png")
        }
    }
}
