// The input box of the two text fields: their look, and how they follow their owner.
//
// Owners give a field a new `key` whenever they redraw (they bind it to their state holder's
// `revision`). The box then takes the owner's current `ownerText`, unless it already shows that
// text, so a redraw caused by the customer's own typing leaves the cursor and the input method's
// composition alone.
import QtQuick
import QtQuick.Templates as T
import EKyc

T.TextField {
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
    // Qt.callLater is a JS function on the Qt object, which 6.4's qmllint takes for a property.
    onKeyChanged: Qt.callLater(followOwner) // qmllint disable type
    onActiveFocusChanged: if (!activeFocus) lostFocus()
    // Owners with a caption give that; a bare box is called what its placeholder asks for.
    Accessible.name: placeholderText

    implicitWidth: implicitBackgroundWidth + leftInset + rightInset || contentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    verticalAlignment: TextInput.AlignVCenter
    selectionColor: palette.highlight
    selectedTextColor: palette.highlightedText
    font.family: EKycKit.mediumFamily
    font.pixelSize: 16
    color: EKycKit.textColor
    placeholderTextColor: "#9AA1A7"
    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12
    // The hint is made smaller to fit the box rather than cut short: some hints are longer than a
    // phone's field is wide.
    Text {
        objectName: "TextBox.hint"
        x: box.leftPadding
        y: box.topPadding
        width: box.width - box.leftPadding - box.rightPadding
        height: box.height - box.topPadding - box.bottomPadding
        visible: box.length === 0 && box.preeditText === ""
        text: box.placeholderText
        font.family: box.font.family
        font.pixelSize: box.font.pixelSize
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 11
        elide: Text.ElideRight
        color: box.placeholderTextColor
        verticalAlignment: Text.AlignVCenter
        // The field is named after it already.
        Accessible.ignored: true
    }
    background: Rectangle {
        implicitHeight: 48
        radius: 8
        color: box.enabled ? "#F2F4F5" : "#E6E9EB"
        border.width: 1
        border.color: box.hasError && !box.activeFocus ? EKycKit.errorColor : EKycKit.fieldBorderColor
    }
}
