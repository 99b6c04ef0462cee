// The search page of the pickers, opened over the form by the picker with its `page` state
// (SearchableListPage): the back row closes it without a result, every change of the search
// text filters at once, a tap on an entry closes it with that entry.
//
// The two texts are written decomposed, each mark after its base letter, as the design has them.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import EKyc

Rectangle {
    id: root

    required property SearchableListPage page

    objectName: "EKycSearchableList"
    color: "white"

    // A tap anywhere outside the field takes the input focus away.
    // A tap on a free place takes the keyboard away; the page itself is nothing a screen
    // reader presents, only what lies on it.
    Accessible.ignored: true
    TapHandler {
        onTapped: root.forceActiveFocus()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 16
        spacing: 16

        Item {
            objectName: "searchableList.back"
            Accessible.role: Accessible.Button
            Accessible.name: "Quay lại"
            Accessible.onPressAction: root.page.goBack()
            activeFocusOnTab: true
            Keys.onSpacePressed: root.page.goBack()
            Keys.onReturnPressed: root.page.goBack()
            Keys.onEnterPressed: root.page.goBack()
            implicitWidth: backRow.implicitWidth
            implicitHeight: backRow.implicitHeight
            Layout.leftMargin: 16
            Layout.rightMargin: 16

            RowLayout {
                id: backRow

                anchors.fill: parent
                spacing: 8

                Image {
                    source: EKycKit.asset("./assets/images/ic_back.png")
                }
                EKycMediumText {
                    objectName: "searchableList.backText"
                    text: "Quay la\u0323i"
                    fontSize: 16
                }
            }
            TapHandler {
                onTapped: root.page.goBack()
            }
            EKycFocusFrame {
                shown: parent.activeFocus
            }
        }
        TextField {
            objectName: "searchableList.search"
            placeholderText: "Ti\u0300m ki\u00ea\u0301m"
            inputMethodHints: Qt.ImhNone
            Accessible.name: placeholderText
            font.family: EKycKit.mediumFamily
            font.pixelSize: 16
            leftPadding: 16
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            onTextChanged: root.page.query = text
            background: Rectangle {
                implicitHeight: 48
                radius: 8
                color: "#F2F4F5"
                border.width: 1
                border.color: EKycKit.fieldBorderColor
            }
        }
        ListView {
            objectName: "searchableList.list"
            model: root.page
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Layout.fillWidth: true
            Layout.fillHeight: true

            delegate: ItemDelegate {
                id: entry

                required property string name
                required property int index

                objectName: "searchableList.entry" + index
                width: ListView.view.width
                leftPadding: 16
                focusPolicy: Qt.TabFocus
                Accessible.name: entry.name
                contentItem: EKycMediumText {
                    text: entry.name
                    fontSize: 16
                    verticalAlignment: Text.AlignVCenter
                }
                // Outer id from a delegate or Component: resolves at run time; 6.4's qmllint cannot see it.
                onClicked: root.page.choose(entry.index) // qmllint disable unqualified
                // Reached with Tab after the search field, which narrows the list first; Space
                // picks the focused entry, and Enter does too, as on a form.
                // Outer id from a delegate or Component: resolves at run time; 6.4's qmllint cannot see it.
                Keys.onReturnPressed: root.page.choose(entry.index) // qmllint disable unqualified
                Keys.onEnterPressed: root.page.choose(entry.index) // qmllint disable unqualified

                EKycFocusFrame {
                    controlRadius: 0
                    shown: entry.visualFocus
                }
            }
        }
    }
}
