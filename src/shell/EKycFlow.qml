import QtQuick
import QtQuick.Controls.Basic
import EKyc

// The whole onboarding flow as one item that fills its parent, for a host to place in its own
// window, stack or tab: a stack of full pages that follows EKycNavigator, with the toasts and the
// alert dialog above every page. It opens its first screen once it is made.
Control {
    id: flow

    objectName: "ekyc.flow"
    // The customer left the flow (backed out of its first screen); the host takes over again.
    signal closeRequested

    anchors.fill: parent
    clip: true
    padding: 0
    font.family: "svn_gilroy_medium"
    background: Rectangle {
        color: "white"
    }

    Component.onCompleted: EKycFlowRun.flowCompleted(flow)

    StackView {
        id: stack

        objectName: "ekyc.stack"
        anchors.fill: parent
        onCurrentItemChanged: tapGuard.screenShown()
    }

    EKycFreshScreenGuard {
        id: tapGuard

        area: stack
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

    Connections {
        target: EKycFlowRun

        function onCloseRequested() {
            flow.closeRequested();
        }
    }

    // The alert's backdrop dims and blocks the flow only, not the host's content around it.
    Rectangle {
        objectName: "alert.backdrop"
        anchors.fill: parent
        visible: EKycDialogs.visible
        color: Qt.rgba(0, 0, 0, 0.5)

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: wheel => wheel.accepted = true
        }
    }

    EKycAlertDialog {
        parent: flow
        anchors.centerIn: parent
        width: flow.width - 48
    }
}
