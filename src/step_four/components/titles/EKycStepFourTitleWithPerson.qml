import QtQuick
import EKyc

EKycStepFourIconTitle {
    icon: "assets/images/ic_person.png"
    title: "NGƯỜI GIỚI THIỆU"
}
