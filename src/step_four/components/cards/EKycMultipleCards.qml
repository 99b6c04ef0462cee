// The cards on offer to choose from: for each, a radio mark with its name, then its picture and
// description lines in a dotted box. The mark is the owner's `selectedIndex`; a tap on a card's
// block reports the card and its position.
//
// Object names: EKycMultipleCards.card0, .card1, ... (each with EKycMultipleCards.radio,
// EKycMultipleCards.name, EKycMultipleCards.picture, EKycMultipleCards.line0, ...)
import QtQuick
import QtQuick.Layouts
import EKyc

ColumnLayout {
    id: root

    // EKycCardModel values.
    property var cards: []
    property int selectedIndex: -1

    signal changed(var model, int index)

    spacing: 16

    Repeater {
        model: root.cards

        // The block is an item around its column, so that the focus mark stands outside the layout.
        Item {
            id: card

            required property var modelData
            required property int index
            // Outer id from a delegate or Component: resolves at run time; 6.4's qmllint cannot see it.
            readonly property bool isSelected: index === root.selectedIndex // qmllint disable unqualified

            objectName: "EKycMultipleCards.card" + index
            Layout.fillWidth: true
            implicitWidth: column.implicitWidth
            implicitHeight: column.implicitHeight

            Accessible.role: Accessible.RadioButton
            Accessible.name: modelData.cardName
            Accessible.checked: isSelected
            // Outer id from a delegate or Component: resolves at run time; 6.4's qmllint cannot see it.
            Accessible.onPressAction: root.changed(card.modelData, card.index) // qmllint disable unqualified
            activeFocusOnTab: true
            // Outer id from a delegate or Component: resolves at run time; 6.4's qmllint cannot see it.
            Keys.onSpacePressed: root.changed(card.modelData, card.index) // qmllint disable unqualified

            ColumnLayout {
                id: column

                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 8

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Image {
                        objectName: "EKycMultipleCards.radio"
                        source: EKycKit.asset(card.isSelected ? "assets/images/ic_radio_active.png"
                                                              : "assets/images/ic_radio.png")
                    }
                    EKycMediumText {
                        objectName: "EKycMultipleCards.name"
                        Layout.fillWidth: true
                        fontWeight: Font.DemiBold
                        text: card.modelData.cardName
                    }
                }
                EKycDottedBox {
                    Layout.fillWidth: true

                    EKycCardPicture {
                        objectName: "EKycMultipleCards.picture"
                        Layout.alignment: Qt.AlignHCenter
                        source: card.modelData.imageUrl
                    }
                    Repeater {
                        model: card.modelData.cardDescription

                        RowLayout {
                            id: line

                            required property string modelData
                            required property int index

                            objectName: "EKycMultipleCards.line" + index
                            Layout.fillWidth: true
                            spacing: 8
                            Image {
                                Layout.alignment: Qt.AlignTop
                                sourceSize.width: 20
                                sourceSize.height: 20
                                source: EKycKit.asset("assets/images/srk_icon.png")
                            }
                            EKycMediumText {
                                Layout.fillWidth: true
                                text: line.modelData
                            }
                        }
                    }
                }
            }
            TapHandler {
                // Outer id from a delegate or Component: resolves at run time; 6.4's qmllint cannot see it.
                onTapped: root.changed(card.modelData, card.index) // qmllint disable unqualified
            }
            // Only Tab focuses the block.
            EKycFocusFrame {
                shown: card.activeFocus
            }
        }
    }
}
