// The input box of the two text fields: their look, and how they follow their owner.
//
// Owners give a field a new `key` whenever they redraw (they bind it to their state holder's
// `revision`). The box then takes the owner's current `ownerText`, unless it already shows that
// text, so a redraw caused by the customer's own typing leaves the cursor and the input method's
// composition alone.
import QtQuick
import QtQuick.Controls.Basic
import EKyc

TextField {
    id: box

    // Identity of the owner's current values.
    property int key
    // The owner's content for the field.
    property string ownerText
    // Whether the field's error is shown: the border is red while the field is not focused.
    property bool hasError

    // The box took the owner's values again (also once at creation).
    signal ownerRedrawn
    signal lostFocus

    function followOwner() {
        if (text !== ownerText) {
            text = ownerText;
            cursorPosition = length;
        }
        ownerRedrawn();
    }

    Component.onCompleted: followOwner()
    // Deferred: the owner's text and error change with the same notification as the key, and
    // their bindings may be re-evaluated after this one.
    onKeyChanged: Qt.callLater(followOwner)
    onActiveFocusChanged: if (!activeFocus) lostFocus()
    // Owners with a caption give that; a bare box is called what its placeholder asks for.
    Accessible.name: placeholderText

    font.family: EKycKit.mediumFamily
    font.pixelSize: 16
    color: EKycKit.textColor
    placeholderTextColor: "#9AA1A7"
    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12
    background: Rectangle {
        implicitHeight: 48
        radius: 8
        color: box.enabled ? "#F2F4F5" : "#E6E9EB"
        border.width: 1
        border.color: box.hasError && !box.activeFocus ? EKycKit.errorColor : EKycKit.fieldBorderColor
    }
}
