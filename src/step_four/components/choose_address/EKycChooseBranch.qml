// City, district and branch, each picked on the search page, with the chosen branch's address
// below. Like EKycChooseAddress it restores the initial codes once, when it is created.
import QtQuick
import QtQuick.Layouts
import EKyc

ColumnLayout {
    id: root

    // List of ProvinceInfos, with districts and branches.
    property var provinceInfos
    property string cityCode
    property string districtCode
    property string branchCode
    property bool isBranchError

    // Each with the EKycSearchableListModel just picked; a branch also with its address.
    signal cityChanged(var entry)
    signal districtChanged(var entry)
    signal branchChanged(var entry, string address)

    spacing: 8

    ChooseBranchState {
        id: picker
        navigator: EKycNavigator
        // QList<ProvinceInfos> has no QML type; the list is only handed on to the picker's state.
        provinceInfos: root.provinceInfos // qmllint disable type
        cityCode: root.cityCode
        districtCode: root.districtCode
        branchCode: root.branchCode
        onCityPicked: (entry) => root.cityChanged(entry)
        onDistrictPicked: (entry) => root.districtChanged(entry)
        onBranchPicked: (entry, address) => root.branchChanged(entry, address)
    }
    Component.onCompleted: picker.loadCity()

    EKycPlaceBox {
        caption: "Tỉnh/ Thành phố"
        shownName: picker.cityName
        boxName: "chooseBranch.city"
        Layout.fillWidth: true
        onTapped: picker.openCity()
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
                boxName: "chooseBranch.district"
                levelWith: branchBox
                Layout.fillWidth: true
                onTapped: picker.openDistrict()
            }
            EKycMediumText {
                text: " "
                Layout.fillWidth: true
            }
        }
        ColumnLayout {
            spacing: 8
            width: (columns.width - columns.spacing) / 2

            EKycPlaceBox {
                id: branchBox

                caption: "Chi nhánh"
                shownName: picker.branchName
                boxName: "chooseBranch.branch"
                levelWith: districtBox
                Layout.fillWidth: true
                onTapped: picker.openBranch()
            }
            EKycMediumText {
                objectName: "chooseBranch.branchError"
                text: root.isBranchError ? "Vui lòng nhập trường này" : " "
                color: EKycKit.errorColor
                Layout.fillWidth: true
            }
        }
    }
    ColumnLayout {
        objectName: "chooseBranch.addressBlock"
        visible: picker.branchAddress !== ""
        spacing: 8
        Layout.fillWidth: true

        EKycMediumText {
            text: "Địa chỉ chi tiết"
            color: EKycKit.secondaryTextColor
            Layout.fillWidth: true
        }
        EKycMediumText {
            objectName: "chooseBranch.address"
            text: picker.branchAddress
            fontSize: 16
            Layout.fillWidth: true
        }
    }
}
