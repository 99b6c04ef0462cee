import QtQuick

// The thin line between two rows of a review card.
Rectangle {
    width: parent ? parent.width : 0
    height: 1
    color: "#E1E3E8"
}
