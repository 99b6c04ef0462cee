// A box with a dotted border around a column of content.
import QtQuick
import QtQuick.Layouts
import EKyc

Item {
    id: root

    default property alias content: column.data
    property real padding: 12
    property color borderColor: "#A7ADB2"

    implicitWidth: column.implicitWidth + 2 * padding
    implicitHeight: column.implicitHeight + 2 * padding

    EKycDashedSeperator {
        width: root.width
        color: root.borderColor
    }
    EKycDashedSeperator {
        y: root.height - 1
        width: root.width
        color: root.borderColor
    }
    // The sides: the same line turned down about its start.
    EKycDashedSeperator {
        x: 1
        width: root.height
        rotation: 90
        transformOrigin: Item.TopLeft
        color: root.borderColor
    }
    EKycDashedSeperator {
        x: root.width
        width: root.height
        rotation: 90
        transformOrigin: Item.TopLeft
        color: root.borderColor
    }
    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: root.padding
        spacing: 8
    }
}
