// Step four, 4.2: the account number and its fees, the online-banking user name and e-mail, the
// debit card (which, a virtual one too, the security question, where it is delivered), the
// branch and the introducer. Every control draws from and writes to the step-four state holder;
// the screen keeps only whether the package detail is open.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import EKyc

// A plain item, not a Page: a Page's content item carries the screen's type name, which would
// make the screen's name ambiguous to the walk and the tests.
Rectangle {
    id: screen

    // The package detail under its title is open.
    property bool isShowDetail: false

    readonly property bool loaded: EKycStepFourNotifier.fourPointTwo.isLoadedLeadInfo42
    readonly property int openPrimeCard: EKycStepFourNotifier.fourPointTwo.openPrimeCard
    readonly property bool wantsCard: openPrimeCard === 0
    readonly property var request: EKycStepFourNotifier.fourPointTwo.fourPointTwoRequest

    objectName: "EKycStepFourPointTwo"
    // Enter anywhere on the form presses its main button, unless a focused button takes it.
    Keys.onReturnPressed: mainAction.press()
    Keys.onEnterPressed: mainAction.press()
    color: "white"

    Component.onCompleted: EKycStepFourNotifier.enterFourPointTwo()
    Component.onDestruction: EKycStepFourNotifier.introducer.cancelDaoLookup()

    Rectangle {
        id: bar

        z: 1
        width: parent.width
        height: 56
        color: "white"

        MouseArea {
            id: back

            objectName: "fourPointTwo.back"
            width: 44
            height: 44
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            Accessible.role: Accessible.Button
            Accessible.name: "Quay lại"
            Accessible.onPressAction: EKycNavigator.replaceScreen("EKycStepFourPointOne")
            activeFocusOnTab: true
            Keys.onSpacePressed: EKycNavigator.replaceScreen("EKycStepFourPointOne")
            Keys.onReturnPressed: EKycNavigator.replaceScreen("EKycStepFourPointOne")
            onClicked: EKycNavigator.replaceScreen("EKycStepFourPointOne")

            Image {
                anchors.centerIn: parent
                source: EKycKit.asset("./assets/images/ic_back.png")
            }
            EKycFocusFrame {
                shown: back.activeFocus
            }
        }
        EKycMediumText {
            objectName: "fourPointTwo.title"
            anchors.left: back.right
            anchors.right: parent.right
            anchors.rightMargin: 52
            anchors.verticalCenter: parent.verticalCenter
            textAlign: Text.AlignHCenter
            text: "4.2   Xác nhận dịch vụ"
            fontSize: 18
            fontWeight: Font.Bold
        }
    }

    Flickable {
        id: flickable

        objectName: "fourPointTwo.flickable"
        anchors.fill: parent
        anchors.topMargin: bar.height
        clip: true
        contentHeight: content.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds

        // A tap on a free place takes the keyboard away.
        MouseArea {
            id: background

            objectName: "fourPointTwo.background"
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

            x: 20
            width: parent.width - 40
            spacing: 12

            EKycLoadFailed {
                objectName: "fourPointTwo.loadFailed"
                Layout.fillWidth: true
                Layout.topMargin: 8
                visible: EKycStepFourNotifier.fourPointTwoLoadFailed
                onRetry: EKycStepFourNotifier.retryFourPointTwo()
            }
            EKycStepFourTitleWithPointer {
                Layout.fillWidth: true
                Layout.topMargin: 8
                title: "TÀI KHOẢN THANH TOÁN"
            }
            EKycStepFourTitleContentWithDot {
                objectName: "fourPointTwo.accountNumber"
                Layout.fillWidth: true
                title: "Số tài khoản:"
                content: EKycStepFourNotifier.fourPointTwo.accountNumberText
            }
            EKycStepFourTitleContentWithDot {
                objectName: "fourPointTwo.fee"
                Layout.fillWidth: true
                visible: screen.loaded
                title: "Phí mở tài khoản số đẹp:\n(đã bao gồm VAT)"
                content: EKycStepFourNotifier.fourPointTwo.openingFeeText
            }
            EKycStepFourTitleContentWithDot {
                Layout.fillWidth: true
                title: "Phí duy trì tài khoản:"
                content: "Miễn phí trong năm đầu tiên"
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 8

                EKycStepFourTitleWithPointer {
                    Layout.fillWidth: true
                    title: "NGÂN HÀNG SỐ SORVIK ORLUNE"
                }
                EKycDetailButton {
                    objectName: "fourPointTwo.detail"
                    onClicked: screen.isShowDetail = !screen.isShowDetail
                }
            }
            DetailSorvikORLUNE {
                objectName: "fourPointTwo.detailPanel"
                Layout.fillWidth: true
                visible: screen.isShowDetail
            }
            EKycStepFourTitleContentWithDot {
                objectName: "fourPointTwo.userNameLine"
                Layout.fillWidth: true
                title: "Tên đăng nhập Sorvik ORLUNE"
            }
            EKycEditText {
                objectName: "fourPointTwo.userName"
                Layout.fillWidth: true
                key: EKycStepFourNotifier.fourPointTwo.revision
                text: screen.request.userNameRegisterOrlune ?? ""
                maxLength: 50
                enabled: EKycStepFourNotifier.fourPointTwo.shouldEnableUserNameRegisterOrlune
                errorText: EKycStepFourNotifier.fourPointTwo.errors.errorUserName
                hintText: "Vui lòng nhập tên đăng nhập Sorvik ORLUNE"
                onCallback: text => EKycStepFourNotifier.fourPointTwo.editUserName(text)
                onEditTextLostFocus: EKycStepFourNotifier.fourPointTwo.validateUsernameORLUNE()
            }
            EKycStepFourTitleContentWithDot {
                Layout.fillWidth: true
                title: "Phương thức nhập OTP"
                content: "Smart OTP"
            }
            EKycStepFourTitleContentWithDot {
                Layout.fillWidth: true
                title: "Gói dịch vụ"
                content: "eKYC"
            }
            EKycStepFourTitleContentWithDot {
                Layout.fillWidth: true
                title: "Email đăng ký dịch vụ"
                isRequired: true
            }
            EKycEditText {
                objectName: "fourPointTwo.email"
                Layout.fillWidth: true
                key: EKycStepFourNotifier.fourPointTwo.revision
                text: screen.request.emailRegisterOrlune ?? ""
                maxLength: 35
                errorText: EKycStepFourNotifier.fourPointTwo.errors.errorEmail
                hintText: "Vui lòng nhập email để nhận thông tin giao dịch"
                currentTextInputType: Qt.ImhEmailCharactersOnly
                onCallback: text => EKycStepFourNotifier.fourPointTwo.editEmail(text)
                onEditTextLostFocus: EKycStepFourNotifier.fourPointTwo.validateEmail()
            }

            EKycStepFourTitleWithPointer {
                objectName: "fourPointTwo.cardTitle"
                Layout.fillWidth: true
                Layout.topMargin: 8
                title: "THẺ RÚT TIỀN VÀ THANH TOÁN QUỐC TẾ"
            }
            EKycMediumText {
                Layout.fillWidth: true
                text: "Tôi muốn mở thẻ rút tiền và thanh toán"
            }
            EKycCheckedButtons {
                objectName: "fourPointTwo.openCard"
                Layout.fillWidth: true
                items: EKycStepFourNotifier.fourPointTwo.cardAnswers
                selectedIndex: screen.openPrimeCard
                onChanged: choice => EKycStepFourNotifier.fourPointTwo.chooseOpenPrimeCard(choice.index)
            }
            EKycMediumText {
                objectName: "fourPointTwo.openCardError"
                Layout.fillWidth: true
                visible: text !== ""
                text: EKycStepFourNotifier.fourPointTwo.errors.errCardRegister
                fontSize: 12
                color: EKycKit.errorColor
            }
            EKycStepFourTitleContentWithDot {
                objectName: "fourPointTwo.nameInCard"
                Layout.fillWidth: true
                visible: screen.wantsCard
                isHideDot: true
                title: "Tên in trên thẻ:"
                // A QVariantMap's keys are not known to 6.4's qmllint; absent ones read as undefined.
                content: EKycStepFourNotifier.fourPointTwo.leadInfo42.nameInCard ?? "" // qmllint disable type
            }

            // The card area and the virtual card block, while a card is wanted or not yet refused.
            ColumnLayout {
                objectName: "fourPointTwo.cardArea"
                Layout.fillWidth: true
                visible: screen.openPrimeCard === -1 || screen.wantsCard
                spacing: 12

                // Without a card: the ring until the list has come, then what became of it.
                BusyIndicator {
                    objectName: "fourPointTwo.cardsBusy"
                    Layout.alignment: Qt.AlignHCenter
                    visible: running
                    running: EKycStepFourNotifier.cards.cardModels.length === 0
                             && !EKycStepFourNotifier.cards.loadFailed && !EKycStepFourNotifier.cards.offersNoCard
                }
                EKycMediumText {
                    objectName: "fourPointTwo.cardsNote"
                    Layout.fillWidth: true
                    visible: EKycStepFourNotifier.cards.cardModels.length === 0 && text !== ""
                    text: EKycStepFourNotifier.cards.loadFailed ? "Chưa tải được danh sách thẻ. Vui lòng thử lại."
                          : EKycStepFourNotifier.cards.offersNoCard ? "Hiện chưa có loại thẻ nào để đăng ký." : ""
                    color: EKycKit.secondaryTextColor
                }
                EKycSingleCard {
                    objectName: "fourPointTwo.singleCard"
                    Layout.fillWidth: true
                    visible: EKycStepFourNotifier.cards.cardModels.length === 1
                    cards: EKycStepFourNotifier.cards.cardModels
                    cardName: cards.length > 0 ? cards[0].cardName : ""
                    imageUrl: cards.length > 0 ? cards[0].imageUrl : ""
                }
                EKycMultipleCards {
                    objectName: "fourPointTwo.multipleCards"
                    Layout.fillWidth: true
                    visible: EKycStepFourNotifier.cards.cardModels.length > 1
                    cards: visible ? EKycStepFourNotifier.cards.cardModels : []
                    selectedIndex: EKycStepFourNotifier.fourPointTwo.selectedCardIndex
                    onChanged: (model, index) => EKycStepFourNotifier.fourPointTwo.chooseCard(index)
                }
                // Made again each time it shows, as the customer would find it anew.
                Loader {
                    objectName: "fourPointTwo.virtualCard"
                    Layout.fillWidth: true
                    active: parent.visible
                    sourceComponent: EKycOpenVirtualCard {}
                }
            }

            // Where the card is delivered, while one is wanted.
            ColumnLayout {
                objectName: "fourPointTwo.delivery"
                Layout.fillWidth: true
                visible: screen.wantsCard
                spacing: 12

                EKycStepFourTitleWithHouse {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    title: "Lựa chọn địa chỉ nhận thẻ"
                    subTitle: " (Miễn phí vận chuyển)"
                }
                EKycMediumText {
                    Layout.fillWidth: true
                    text: "Tôi muốn nhận thẻ tại"
                }
                EKycCheckedButtons {
                    objectName: "fourPointTwo.receiveAt"
                    Layout.fillWidth: true
                    items: EKycStepFourNotifier.fourPointTwo.deliveryPlaces
                    selectedIndex: EKycStepFourNotifier.fourPointTwo.receiveCardAt
                    onChanged: choice => EKycStepFourNotifier.fourPointTwo.chooseReceiveCardAt(choice.index)
                }
                Loader {
                    objectName: "fourPointTwo.home"
                    Layout.fillWidth: true
                    active: screen.wantsCard && EKycStepFourNotifier.fourPointTwo.receiveCardAt === 0
                    visible: active
                    sourceComponent: screen.loaded ? homePicker : loadingPicker
                }
            }

            // The branch that serves the account; with a card delivered at a branch, the one
            // picked above is that branch, so the title is not repeated.
            EKycStepFourTitleWithHouse {
                objectName: "fourPointTwo.branchTitle"
                Layout.fillWidth: true
                Layout.topMargin: 8
                visible: !(screen.wantsCard && EKycStepFourNotifier.fourPointTwo.receiveCardAt === 1)
                         && (screen.loaded || !screen.wantsCard)
                title: "Lựa chọn chi nhánh thuận tiện giao dịch"
            }
            Loader {
                objectName: "fourPointTwo.branch"
                Layout.fillWidth: true
                active: screen.loaded
                visible: active
                sourceComponent: screen.wantsCard ? branchPickerB : branchPickerA
            }

            EKycStepFourTitleWithPerson {
                Layout.fillWidth: true
                Layout.topMargin: 8
            }
            EKycEditText {
                objectName: "fourPointTwo.dao"
                Layout.fillWidth: true
                key: EKycStepFourNotifier.introducer.revision
                text: EKycStepFourNotifier.introducer.daoNumber
                maxLength: 10
                hintText: "Nhập mã người giới thiệu"
                onCallback: text => EKycStepFourNotifier.introducer.setDaoNumber(text)
                onEditTextLostFocus: EKycStepFourNotifier.introducer.daoFieldLostFocus()
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                EKycMediumText {
                    objectName: "fourPointTwo.daoName"
                    visible: text !== ""
                    text: EKycStepFourNotifier.introducer.daoName
                    fontWeight: Font.DemiBold
                }
                EKycMediumText {
                    objectName: "fourPointTwo.daoError"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: EKycStepFourNotifier.introducer.errorDao
                    color: EKycKit.errorColor
                }
            }

            EKycButtonAction {
                id: mainAction
                objectName: "fourPointTwo.submit"
                Layout.fillWidth: true
                Layout.topMargin: 16
                title: "Tiếp tục"
                isLoading: EKycStepFourNotifier.fourPointTwo.isLoading
                onPressed: EKycStepFourNotifier.fourPointTwo.continueFourPointTwo()
            }
        }
    }

    Component {
        id: loadingPicker

        EKycChooseAddressLoading {}
    }
    Component {
        id: homePicker

        EKycChooseAddress {
            // QList<ProvinceInfos> has no QML type; the list is only handed on to the picker's state.
            provinceInfos: EKycStepFourNotifier.places.provinceInfos // qmllint disable type
            // Outer id from a Component: resolves at run time; 6.4's qmllint cannot see it.
            cityCode: screen.request.receiveAtHomeProvinceCode ?? "" // qmllint disable unqualified
            districtCode: screen.request.receiveAtHomeDistrictCode ?? "" // qmllint disable unqualified
            wardCode: screen.request.receiveAtHomeWardsCode ?? "" // qmllint disable unqualified
            address: screen.request.receiveAtHomeDetail ?? "" // qmllint disable unqualified
            key: EKycStepFourNotifier.fourPointTwo.revision
            isCityError: EKycStepFourNotifier.fourPointTwo.errors.isReceiveAtCurrentAddressProvinceError
            isDistrictError: EKycStepFourNotifier.fourPointTwo.errors.isReceiveAtCurrentAddressDistrictError
            isWardError: EKycStepFourNotifier.fourPointTwo.errors.isReceiveAtCurrentAddressWardError
            isAddressError: EKycStepFourNotifier.fourPointTwo.errors.isReceiveAtCurrentAddressAddressError
            onCityChanged: entry => EKycStepFourNotifier.fourPointTwo.pickHomePlace(EKycStepFourNotifier.City, entry.code, entry.name)
            onDistrictChanged: entry => EKycStepFourNotifier.fourPointTwo.pickHomePlace(EKycStepFourNotifier.District, entry.code, entry.name)
            onWardChanged: entry => EKycStepFourNotifier.fourPointTwo.pickHomePlace(EKycStepFourNotifier.Ward, entry.code, entry.name)
            onAddressEdited: text => EKycStepFourNotifier.fourPointTwo.editHomeAddress(text)
            onAddressLostFocus: EKycStepFourNotifier.fourPointTwo.homeAddressLostFocus()
        }
    }
    // Without a card (or before the answer) a new province or district keeps the branch chosen;
    // with one it drops it.
    Component {
        id: branchPickerA

        EKycChooseBranch {
            // QList<ProvinceInfos> has no QML type; the list is only handed on to the picker's state.
            provinceInfos: EKycStepFourNotifier.places.provinceInfosHasBrannch // qmllint disable type
            // Outer id from a Component: resolves at run time; 6.4's qmllint cannot see it.
            cityCode: screen.request.receiveCardBranchProvinceCode ?? "" // qmllint disable unqualified
            districtCode: screen.request.receiveCardBranchDistrictCode ?? "" // qmllint disable unqualified
            branchCode: screen.request.receiveCardBranchCode ?? "" // qmllint disable unqualified
            isBranchError: EKycStepFourNotifier.fourPointTwo.errors.errorReceiveCardBrannchCode
            onCityChanged: entry => EKycStepFourNotifier.fourPointTwo.pickBranchPlace(EKycStepFourNotifier.City, entry.code, entry.name, false)
            onDistrictChanged: entry => EKycStepFourNotifier.fourPointTwo.pickBranchPlace(EKycStepFourNotifier.District, entry.code, entry.name, false)
            onBranchChanged: (entry, address) => EKycStepFourNotifier.fourPointTwo.pickBranch(entry.code, address)
        }
    }
    Component {
        id: branchPickerB

        EKycChooseBranch {
            // QList<ProvinceInfos> has no QML type; the list is only handed on to the picker's state.
            provinceInfos: EKycStepFourNotifier.places.provinceInfosHasBrannch // qmllint disable type
            // Outer id from a Component: resolves at run time; 6.4's qmllint cannot see it.
            cityCode: screen.request.receiveCardBranchProvinceCode ?? "" // qmllint disable unqualified
            districtCode: screen.request.receiveCardBranchDistrictCode ?? "" // qmllint disable unqualified
            branchCode: screen.request.receiveCardBranchCode ?? "" // qmllint disable unqualified
            isBranchError: EKycStepFourNotifier.fourPointTwo.errors.errorReceiveCardBrannchCode
            onCityChanged: entry => EKycStepFourNotifier.fourPointTwo.pickBranchPlace(EKycStepFourNotifier.City, entry.code, entry.name, true)
            onDistrictChanged: entry => EKycStepFourNotifier.fourPointTwo.pickBranchPlace(EKycStepFourNotifier.District, entry.code, entry.name, true)
            onBranchChanged: (entry, address) => EKycStepFourNotifier.fourPointTwo.pickBranch(entry.code, address)
        }
    }
}
