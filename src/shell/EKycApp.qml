import QtQuick
import QtQuick.Controls.Basic
import EKyc

// The module's root: a stack of full pages that follows EKycNavigator, with the toasts and
// the alert dialog above every page.
ApplicationWindow {
    id: root

    width: 375
    height: 812
    visible: true
    title: "Sorvik Orlune"
    color: "white"
    font.family: "svn_gilroy_medium"

    StackView {
        id: stack

        objectName: "ekyc.stack"
        anchors.fill: parent
    }

    Connections {
        target: EKycNavigator

        function onPushRequested(view, properties) {
            stack.push(view, properties, StackView.Immediate);
        }
        function onReplaceRequested(view, properties) {
            stack.replace(view, properties, StackView.Immediate);
        }
        function onPopRequested() {
            stack.pop(StackView.Immediate);
        }
        function onPopToFirstRequested() {
            stack.pop(null, StackView.Immediate);
        }
    }

    EKycToastHost {
        anchors.fill: parent
    }

    EKycAlertDialog {
        anchors.centerIn: parent
        width: parent.width - 48
    }
}
