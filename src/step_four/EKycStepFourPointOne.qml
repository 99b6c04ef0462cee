// Step four, 4.1: gender, ties to the United States, the permanent address from the identity
// document, the current address (or the permanent one again) and the account's purpose. Every
// control draws from and writes to the step-four state holder.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import EKyc

// A plain item, not a Page: a Page's content item carries the screen's type name, which would
// make the screen's name ambiguous to the walk and the tests.
Rectangle {
    id: screen

    objectName: "EKycStepFourPointOne"
    // Enter anywhere on the form presses its main button, unless a focused button takes it.
    Keys.onReturnPressed: mainAction.press()
    Keys.onEnterPressed: mainAction.press()
    color: "white"

    Component.onCompleted: EKycStepFourNotifier.fourPointOne.enterFourPointOne()

    Flickable {
        id: flickable

        anchors.fill: parent
        contentHeight: content.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds

        // A tap on a free place takes the keyboard away.
        MouseArea {
            id: background

            objectName: "fourPointOne.background"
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

            EKycStepIndicator {
                objectName: "fourPointOne.indicator"
                Layout.fillWidth: true
                step: 4
                onBack: EKycNavigator.replaceScreen("EKycStepThreeLiveness")
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                spacing: 12

                EKycMediumText {
                    objectName: "fourPointOne.heading"
                    Layout.fillWidth: true
                    text: "4.1   Thông tin bổ sung"
                    fontSize: 18
                    fontWeight: Font.Bold
                }
                EKycLoadFailed {
                    objectName: "fourPointOne.loadFailed"
                    Layout.fillWidth: true
                    visible: EKycStepFourNotifier.fourPointOne.fourPointOneLoadFailed
                    onRetry: EKycStepFourNotifier.fourPointOne.retryFourPointOne()
                }

                EKycStepFourTitleText {
                    Layout.fillWidth: true
                    text: "I. Thông tin bổ sung"
                }
                EKycMediumText {
                    Layout.fillWidth: true
                    text: "Giới tính"
                }
                EKycCheckedButtons {
                    objectName: "fourPointOne.gender"
                    Layout.fillWidth: true
                    items: EKycStepFourNotifier.fourPointOne.genders
                    selectedIndex: EKycStepFourNotifier.fourPointOne.genderIndex
                    onChanged: choice => EKycStepFourNotifier.fourPointOne.chooseGender(choice.tag)
                }
                EKycMediumText {
                    objectName: "fourPointOne.genderError"
                    Layout.fillWidth: true
                    visible: EKycStepFourNotifier.fourPointOne.errors.errorGender
                    text: "Vui lòng nhập trường này"
                    fontSize: 12
                    color: EKycKit.errorColor
                }
                EKycMediumText {
                    Layout.fillWidth: true
                    text: "Là công dân Hoa Kỳ, có thẻ thường trú nhân tại Hoa Kỳ (Thẻ Xanh) hoặc là cá nhân cư trú tại Hoa Kỳ?"
                }
                EKycCheckedButtons {
                    objectName: "fourPointOne.usCitizen"
                    Layout.fillWidth: true
                    items: EKycStepFourNotifier.fourPointOne.usCitizenAnswers
                    selectedIndex: EKycStepFourNotifier.fourPointOne.usCitizenIndex
                    onChanged: choice => EKycStepFourNotifier.fourPointOne.chooseUSCitizen(choice.tag)
                }

                EKycStepFourTitleText {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    text: "II. Thông tin địa chỉ"
                }
                EKycMediumText {
                    Layout.fillWidth: true
                    text: "1. Địa chỉ thường trú"
                    fontWeight: Font.Bold
                }
                // The picker restores its boxes when it is made: only once the places are there.
                Loader {
                    objectName: "fourPointOne.permanent"
                    Layout.fillWidth: true
                    sourceComponent: EKycStepFourNotifier.fourPointOne.isLoadedLeadInfo41 ? permanentPicker : loadingPicker
                }

                EKycMediumText {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    text: "2. Địa chỉ nơi ở hiện tại"
                    fontWeight: Font.Bold
                }
                Item {
                    objectName: "fourPointOne.sameAddress"
                    Layout.fillWidth: true
                    implicitHeight: Math.max(sameAddressRow.implicitHeight, 40)

                    Accessible.role: Accessible.CheckBox
                    Accessible.name: sameAddressText.text
                    Accessible.checked: EKycStepFourNotifier.fourPointOne.usePermantAddressAsCurrentAddress
                    Accessible.onPressAction: EKycStepFourNotifier.fourPointOne.checkUsePermantAddressAsCurrentAddress()
                    activeFocusOnTab: true
                    Keys.onSpacePressed: EKycStepFourNotifier.fourPointOne.checkUsePermantAddressAsCurrentAddress()

                    RowLayout {
                        id: sameAddressRow

                        anchors.fill: parent
                        spacing: 8

                        Image {
                            objectName: "fourPointOne.sameAddressBox"
                            sourceSize.width: 22
                            sourceSize.height: 22
                            source: EKycKit.asset(EKycStepFourNotifier.fourPointOne.usePermantAddressAsCurrentAddress
                                                  ? "assets/images/ic_checkbox_checked.png"
                                                  : "assets/images/ic_checkbox_unchecked.png")
                        }
                        EKycMediumText {
                            id: sameAddressText

                            Layout.fillWidth: true
                            text: "Sử dụng địa chỉ thường trú làm địa chỉ hiện tại"
                        }
                    }
                    TapHandler {
                        onTapped: EKycStepFourNotifier.fourPointOne.checkUsePermantAddressAsCurrentAddress()
                    }
                    EKycFocusFrame {
                        shown: parent.activeFocus
                    }
                }
                Loader {
                    objectName: "fourPointOne.current"
                    Layout.fillWidth: true
                    active: !EKycStepFourNotifier.fourPointOne.usePermantAddressAsCurrentAddress
                    visible: active
                    sourceComponent: currentPicker
                }

                EKycStepFourTitleText {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    text: "III. Thông tin giao dịch"
                }
                EKycMediumText {
                    Layout.fillWidth: true
                    text: "Mục đích sử dụng tài khoản Sorvik"
                }
                EKycDropDownButton {
                    objectName: "fourPointOne.uses"
                    accessibleName: "Mục đích sử dụng tài khoản Sorvik"
                    items: EKycStepFourNotifier.fourPointOne.purposes
                    selectedIndex: EKycStepFourNotifier.fourPointOne.selectedUsesIndex
                    onChanged: index => EKycStepFourNotifier.fourPointOne.setSelectedUsesIndex(index)
                }

                EKycButtonAction {
                    id: mainAction
                    objectName: "fourPointOne.submit"
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    title: "Tiếp tục"
                    isLoading: EKycStepFourNotifier.fourPointOne.isLoading
                    onPressed: EKycStepFourNotifier.fourPointOne.continueFourPointOne()
                }
            }
        }
    }

    Component {
        id: loadingPicker

        EKycChooseAddressLoading {}
    }
    Component {
        id: permanentPicker

        EKycChooseAddress {
            // QList<ProvinceInfos> has no QML type; the list is only handed on to the picker's state.
            provinceInfos: EKycStepFourNotifier.places.provinceInfos // qmllint disable type
            // A QVariantMap's keys are not known to 6.4's qmllint; absent ones read as undefined.
            cityCode: EKycStepFourNotifier.fourPointOne.leadInfo41.residentialProvinceCode ?? "" // qmllint disable type
            districtCode: EKycStepFourNotifier.fourPointOne.leadInfo41.residentialDistrictCode ?? "" // qmllint disable type
            wardCode: EKycStepFourNotifier.fourPointOne.leadInfo41.residentialWardCode ?? "" // qmllint disable type
            address: EKycStepFourNotifier.fourPointOne.leadInfo41.residentialAddress ?? "" // qmllint disable type
            key: EKycStepFourNotifier.fourPointOne.revision
            isAddressError: EKycStepFourNotifier.fourPointOne.errors.residentalFourPointOneAddressError
            onCityChanged: entry => EKycStepFourNotifier.fourPointOne.pickResidentialPlace(EKycStepFourNotifier.City, entry.code, entry.name)
            onDistrictChanged: entry => EKycStepFourNotifier.fourPointOne.pickResidentialPlace(EKycStepFourNotifier.District, entry.code, entry.name)
            onWardChanged: entry => EKycStepFourNotifier.fourPointOne.pickResidentialPlace(EKycStepFourNotifier.Ward, entry.code, entry.name)
            onAddressEdited: text => EKycStepFourNotifier.fourPointOne.editResidentialAddress(text)
            onAddressLostFocus: EKycStepFourNotifier.fourPointOne.residentialAddressLostFocus()
        }
    }
    Component {
        id: currentPicker

        EKycChooseAddress {
            // QList<ProvinceInfos> has no QML type; the list is only handed on to the picker's state.
            provinceInfos: EKycStepFourNotifier.places.provinceInfos // qmllint disable type
            // A QVariantMap's keys are not known to 6.4's qmllint; absent ones read as undefined.
            cityCode: EKycStepFourNotifier.fourPointOne.fourPointOneRequest.currentProvinceCode ?? "" // qmllint disable type
            districtCode: EKycStepFourNotifier.fourPointOne.fourPointOneRequest.currentDistrictCode ?? "" // qmllint disable type
            wardCode: EKycStepFourNotifier.fourPointOne.fourPointOneRequest.currentWardCode ?? "" // qmllint disable type
            address: EKycStepFourNotifier.fourPointOne.fourPointOneRequest.currentAddress ?? "" // qmllint disable type
            key: EKycStepFourNotifier.fourPointOne.revision
            isAddressError: EKycStepFourNotifier.fourPointOne.errors.currentFourPointOneAddressError
            onCityChanged: entry => EKycStepFourNotifier.fourPointOne.pickCurrentPlace(EKycStepFourNotifier.City, entry.code, entry.name)
            onDistrictChanged: entry => EKycStepFourNotifier.fourPointOne.pickCurrentPlace(EKycStepFourNotifier.District, entry.code, entry.name)
            onWardChanged: entry => EKycStepFourNotifier.fourPointOne.pickCurrentPlace(EKycStepFourNotifier.Ward, entry.code, entry.name)
            onAddressEdited: text => EKycStepFourNotifier.fourPointOne.editCurrentAddress(text)
            onAddressLostFocus: EKycStepFourNotifier.fourPointOne.currentAddressLostFocus()
        }
    }
}
