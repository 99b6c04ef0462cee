import QtQuick
import EKyc

EKycStepFourIconTitle {
    icon: "assets/images/ic_credit_card.png"
    title: "Thông tin kích hoạt thẻ"
}
