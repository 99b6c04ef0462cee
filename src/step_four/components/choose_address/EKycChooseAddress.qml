// City, district and ward, each picked on the search page, and the detailed address. The picker
// restores the initial codes once, when it is created: owners create it when the province data
// are there (EKycChooseAddressLoading stands in until then).
//
// The detailed address follows its owner through `key` (see TextBox.qml). Every pick and every
// edit is reported; the owner stores them and sets the error flags.
import QtQuick
import QtQuick.Layouts
import EKyc

ColumnLayout {
    id: root

    // List of ProvinceInfos, with districts and wards.
    property var provinceInfos
    property string cityCode
    property string districtCode
    property string wardCode
    property string address
    // Identity of the owner's current values: the address field takes `address` again on change.
    property int key
    property bool isCityError
    property bool isDistrictError
    property bool isWardError
    property bool isAddressError

    // Each with the EKycSearchableListModel just picked.
    signal cityChanged(var entry)
    signal districtChanged(var entry)
    signal wardChanged(var entry)
    // The customer changed the detailed address (`address` is the owner's, so its own change
    // signal is not this one).
    signal addressEdited(string text)
    signal addressLostFocus

    spacing: 8

    ChooseAddressState {
        id: picker
        navigator: EKycNavigator
        // QList<ProvinceInfos> has no QML type; the list is only handed on to the picker's state.
        provinceInfos: root.provinceInfos // qmllint disable type
        cityCode: root.cityCode
        districtCode: root.districtCode
        wardCode: root.wardCode
        onCityPicked: (entry) => root.cityChanged(entry)
        onDistrictPicked: (entry) => root.districtChanged(entry)
        onWardPicked: (entry) => root.wardChanged(entry)
    }
    Component.onCompleted: picker.loadCity()

    EKycPlaceBox {
        caption: "Tỉnh/ Thành phố"
        shownName: picker.cityName
        boxName: "chooseAddress.city"
        Layout.fillWidth: true
        onTapped: picker.openCity()
    }
    EKycMediumText {
        objectName: "chooseAddress.cityError"
        visible: root.isCityError
        text: "Vui lòng nhập trường này"
        color: EKycKit.errorColor
        Layout.fillWidth: true
    }
    // A plain row: it keeps both columns at its top whatever their heights.
    Row {
        id: columns

        spacing: 16
        Layout.fillWidth: true

        ColumnLayout {
            spacing: 8
            width: (columns.width - columns.spacing) / 2

            EKycPlaceBox {
                id: districtBox

                caption: "Quận huyện"
                shownName: picker.districtName
                boxName: "chooseAddress.district"
                levelWith: wardBox
                Layout.fillWidth: true
                onTapped: picker.openDistrict()
            }
            // An empty line of the same height while there is no error, so both boxes stay level.
            EKycMediumText {
                objectName: "chooseAddress.districtError"
                text: root.isDistrictError ? "Vui lòng nhập trường này" : " "
                color: EKycKit.errorColor
                Layout.fillWidth: true
            }
        }
        ColumnLayout {
            spacing: 8
            width: (columns.width - columns.spacing) / 2

            EKycPlaceBox {
                id: wardBox

                caption: "Phường xã"
                shownName: picker.wardName
                boxName: "chooseAddress.ward"
                levelWith: districtBox
                Layout.fillWidth: true
                onTapped: picker.openWard()
            }
            EKycMediumText {
                objectName: "chooseAddress.wardError"
                text: root.isWardError ? "Vui lòng nhập trường này" : " "
                color: EKycKit.errorColor
                Layout.fillWidth: true
            }
        }
    }
    EKycMediumText {
        text: "Địa chỉ chi tiết"
        color: EKycKit.secondaryTextColor
        Layout.fillWidth: true
    }
    TextBox {
        objectName: "chooseAddress.address"
        key: root.key
        ownerText: root.address
        hasError: root.isAddressError
        placeholderText: "Nhập địa chỉ chi tiết"
        inputMethodHints: Qt.ImhNone
        maximumLength: 70
        Layout.fillWidth: true
        onTextEdited: root.addressEdited(text)
        onLostFocus: root.addressLostFocus()
    }
    EKycMediumText {
        objectName: "chooseAddress.addressError"
        visible: root.isAddressError
        text: "Vui lòng nhập trường này"
        color: EKycKit.errorColor
        Layout.fillWidth: true
    }
}
