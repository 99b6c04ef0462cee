// The one card on offer: its picture, its name, and its titled description sections in a dotted
// box. Nothing to choose.
//
// Object names: EKycSingleCard.picture, EKycSingleCard.name, EKycSingleCard.details,
// EKycSingleCard.section0, ... (each with EKycSingleCard.sectionTitle and EKycSingleCard.line0, ...)
import QtQuick
import QtQuick.Layouts
import EKyc

ColumnLayout {
    id: root

    property string cardName
    property url imageUrl
    // EKycCardModel values; the first one's sections are shown.
    property var cards: []

    spacing: 8

    EKycCardPicture {
        objectName: "EKycSingleCard.picture"
        Layout.alignment: Qt.AlignHCenter
        source: root.imageUrl
    }
    EKycMediumText {
        objectName: "EKycSingleCard.name"
        Layout.fillWidth: true
        textAlign: Text.AlignHCenter
        fontWeight: Font.DemiBold
        text: root.cardName
    }
    EKycDottedBox {
        objectName: "EKycSingleCard.details"
        Layout.fillWidth: true

        Repeater {
            model: root.cards.length > 0 ? root.cards[0].descriptionNew : []

            ColumnLayout {
                id: section

                required property var modelData
                required property int index

                objectName: "EKycSingleCard.section" + index
                Layout.fillWidth: true
                spacing: 4

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Image {
                        Layout.alignment: Qt.AlignTop
                        sourceSize.width: 20
                        sourceSize.height: 20
                        source: EKycKit.asset("assets/images/srk_icon.png")
                    }
                    EKycMediumText {
                        objectName: "EKycSingleCard.sectionTitle"
                        Layout.fillWidth: true
                        fontWeight: Font.DemiBold
                        text: section.modelData.title
                    }
                }
                Repeater {
                    model: section.modelData.content

                    RowLayout {
                        id: line

                        required property string modelData
                        required property int index

                        objectName: "EKycSingleCard.line" + index
                        Layout.fillWidth: true
                        Layout.leftMargin: 28
                        spacing: 6
                        EKycMediumText {
                            Layout.alignment: Qt.AlignTop
                            fontWeight: Font.Bold
                            text: "•"
                        }
                        EKycMediumText {
                            Layout.fillWidth: true
                            text: line.modelData
                        }
                    }
                }
            }
        }
    }
}
