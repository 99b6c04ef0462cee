// What the forms show in place of EKycChooseAddress while the province data load: the same
// layout, inactive.
import QtQuick
import QtQuick.Layouts
import EKyc

ColumnLayout {
    spacing: 8

    EKycPlaceBox {
        caption: "Tỉnh/ Thành phố"
        shownName: "Đang tải ..."
        boxName: "chooseAddressLoading.city"
        tappable: false
        Layout.fillWidth: true
    }
    RowLayout {
        spacing: 16
        Layout.fillWidth: true

        EKycPlaceBox {
            caption: "Quận huyện"
            shownName: "Đang tải ..."
            boxName: "chooseAddressLoading.district"
            tappable: false
            Layout.fillWidth: true
            Layout.preferredWidth: 1
        }
        EKycPlaceBox {
            caption: "Phường xã"
            shownName: "Đang tải ..."
            boxName: "chooseAddressLoading.ward"
            tappable: false
            Layout.fillWidth: true
            Layout.preferredWidth: 1
        }
    }
    EKycMediumText {
        text: "Địa chỉ chi tiết"
        color: EKycKit.secondaryTextColor
        Layout.fillWidth: true
    }
    TextBox {
        objectName: "chooseAddressLoading.address"
        enabled: false
        placeholderText: "Đang tải..."
        Layout.fillWidth: true
    }
}
