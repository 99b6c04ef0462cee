// The row of length groups (EKycStepTwoSelectButtonModel values): the group whose `id` is
// `selectedIndex` is drawn chosen. A press reports the group; the owner stores the choice.
// More groups than fit scroll sideways.
//
// Object names: EKycStepTwoSelectButtons.group<id> (each button)
import QtQuick
import EKyc

Flickable {
    id: root

    // List of EKycStepTwoSelectButtonModel.
    property var items: []
    property int selectedIndex

    signal tap(var model)

    implicitHeight: row.implicitHeight
    contentWidth: row.implicitWidth
    contentHeight: row.implicitHeight
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentWidth > width
    clip: true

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
                        title: modelData.name
                        onPressed: root.tap(modelData)
                    }
                }
                Component {
                    id: notChosen
                    EKycStepTwoSelectButtonActionNoBg {
                        title: modelData.name
                        onPressed: root.tap(modelData)
                    }
                }
            }
        }
    }
}
