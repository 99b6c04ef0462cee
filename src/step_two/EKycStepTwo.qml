import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import EKyc

// Step two: the account number. The phone number of step one, or a special number found by
// its tail and reserved for a fee, or none at all.
Page {
    id: screen

    // The resume step the screen was opened with; it decides where a confirmed choice leads.
    property string lastStep

    objectName: "EKycStepTwo"
    // Enter anywhere on the form presses its main button, unless a focused button takes it.
    Keys.onReturnPressed: mainAction.press()
    Keys.onEnterPressed: mainAction.press()
    background: Rectangle {
        color: "white"
    }

    Component.onCompleted: {
        EKycStepTwoNotifier.initTailNumberTypeDropDownButtonList();
        EKycStepTwoNotifier.setLastStep(lastStep);
    }

    FeeDetailModal {
        id: feeDetailModal
    }

    Flickable {
        anchors.fill: parent
        contentHeight: content.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds

        // A tap on a free place takes the keyboard away.
        MouseArea {
            id: background

            objectName: "stepTwo.background"
            // Only takes the focus away: nothing a screen reader presents.
            Accessible.ignored: true
            width: parent.width
            height: Math.max(content.implicitHeight + 32, screen.height)
            onPressed: mouse => {
                background.forceActiveFocus();
                mouse.accepted = false;
            }
        }

        ColumnLayout {
            id: content

            width: parent.width
            spacing: 16

            EKycBanner {
                Layout.fillWidth: true
            }

            EKycStepIndicator {
                objectName: "stepTwo.indicator"
                Layout.fillWidth: true
                step: 2
                onBack: EKycNavigator.close()
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                spacing: 12

                EKycMediumText {
                    Layout.fillWidth: true
                    text: "Sorvik tặng bạn 1 số tài khoản như ý: số ngày sinh nhật, số điện thoại"
                    textAlign: Text.AlignHCenter
                }

                AbstractButton {
                    objectName: "stepTwo.feeDetail"
                    Layout.alignment: Qt.AlignHCenter
                    // Through contentItem: an id under it would stop it being deferred.
                    implicitWidth: contentItem.implicitWidth
                    implicitHeight: 32
                    focusPolicy: Qt.TabFocus
                    Accessible.name: (contentItem as EKycMediumText).text
                    contentItem: EKycMediumText {
                        text: "Chi tiết biểu phí"
                        fontWeight: Font.DemiBold
                        verticalAlignment: Text.AlignVCenter
                        color: EKycKit.accentColor
                    }
                    onClicked: feeDetailModal.open()
                    EKycFocusFrame {
                        shown: parent.visualFocus
                    }
                }

                EKycRadio {
                    objectName: "stepTwo.phoneWay"
                    Layout.fillWidth: true
                    title: "Tôi muốn chọn số điện thoại làm số tài khoản"
                    isSelected: EKycStepTwoNotifier.specialNumberType === EKycStepTwoNotifier.phoneNumberType
                    onTap: EKycStepTwoNotifier.setSpecialNumberType(EKycStepTwoNotifier.phoneNumberType)
                }

                EKycEditText {
                    objectName: "stepTwo.phoneNumber"
                    Layout.fillWidth: true
                    enabled: false
                    key: EKycStepOneNotifier.revision
                    text: EKycStepOneNotifier.phoneNumber
                }

                EKycRadio {
                    objectName: "stepTwo.tailWay"
                    Layout.fillWidth: true
                    title: "Chọn đuôi số tài khoản mong muốn"
                    isSelected: EKycStepTwoNotifier.specialNumberType === EKycStepTwoNotifier.tailNumberType
                    onTap: EKycStepTwoNotifier.setSpecialNumberType(EKycStepTwoNotifier.tailNumberType)
                }

                EKycEditText {
                    objectName: "stepTwo.tailNumber"
                    Layout.fillWidth: true
                    key: EKycStepTwoNotifier.revision
                    text: EKycStepTwoNotifier.tailNumber
                    hintText: "Ví dụ: 686868"
                    maxLength: 15
                    currentTextInputType: Qt.ImhDigitsOnly
                    onCallback: text => EKycStepTwoNotifier.onTailNumberChanged(text)
                    // Touching the field chooses the tail way; leaving it changes nothing.
                    onActiveFocusChanged: if (activeFocus) EKycStepTwoNotifier.setSpecialNumberType(EKycStepTwoNotifier.tailNumberType)
                }

                EKycMediumText {
                    Layout.fillWidth: true
                    text: "Nhập dãy số từ 3 đến 15 ký tự "
                    fontSize: 12
                    color: EKycKit.secondaryTextColor
                }

                ColumnLayout {
                    objectName: "stepTwo.range"
                    Layout.fillWidth: true
                    visible: EKycStepTwoNotifier.specialNumberType === EKycStepTwoNotifier.tailNumberType
                    spacing: 8

                    EKycMediumText {
                        Layout.fillWidth: true
                        text: "Chọn độ dài số tài khoản"
                    }
                    EKycDropDownButton {
                        objectName: "stepTwo.rangeChoice"
                        accessibleName: "Chọn độ dài số tài khoản"
                        items: EKycStepTwoNotifier.tailNumberTypes
                        selectedIndex: EKycStepTwoNotifier.selectedTailNumberType
                        onChanged: index => EKycStepTwoNotifier.setSelectedTailNumberType(index)
                    }
                }

                EKycButtonAction {
                    id: mainAction
                    objectName: "stepTwo.submit"
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    title: EKycStepTwoNotifier.specialNumberType === EKycStepTwoNotifier.phoneNumberType ? "Tiếp tục" : "Tìm kiếm"
                    enabled: true
                    isLoading: EKycStepTwoNotifier.isLoading
                    onPressed: {
                        background.forceActiveFocus();
                        EKycStepTwoNotifier.search();
                    }
                }

                EKycStepTwoSelectButtons {
                    objectName: "stepTwo.groups"
                    Layout.fillWidth: true
                    items: EKycStepTwoNotifier.selectButtonModels
                    selectedIndex: EKycStepTwoNotifier.selectedEKycStepTwoSelectButtonIndex
                    onTap: model => EKycStepTwoNotifier.setSelectedEKycStepTwoSelectButtonIndex(model.id)
                }

                EKycAccountList {
                    objectName: "stepTwo.accounts"
                    Layout.fillWidth: true
                }

                Item {
                    Layout.fillWidth: true
                    implicitHeight: 40

                    AbstractButton {
                        objectName: "stepTwo.decline"
                        anchors.centerIn: parent
                        // Through contentItem: an id under it would stop it being deferred.
                        implicitWidth: contentItem.implicitWidth
                        implicitHeight: 40
                        visible: !EKycStepTwoNotifier.isLoadingUnselectedAccount
                        focusPolicy: Qt.TabFocus
                        Accessible.name: "Tôi không muốn sử dụng số đẹp"
                        onClicked: EKycStepTwoNotifier.decline()

                        contentItem: Row {
                            spacing: 4

                            EKycMediumText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Tôi không muốn sử dụng số đẹp"
                                color: EKycKit.secondaryTextColor
                            }
                            Image {
                                anchors.verticalCenter: parent.verticalCenter
                                source: EKycKit.asset("assets/images/ic_arrow_right.png")
                            }
                        }
                        EKycFocusFrame {
                            shown: parent.visualFocus
                        }
                    }
                    BusyIndicator {
                        objectName: "stepTwo.declineBusy"
                        anchors.centerIn: parent
                        width: 28
                        height: 28
                        visible: EKycStepTwoNotifier.isLoadingUnselectedAccount
                        running: visible
                    }
                }
            }
        }
    }
}
