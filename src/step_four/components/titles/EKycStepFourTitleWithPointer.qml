import QtQuick
import EKyc

EKycStepFourIconTitle {
    icon: "assets/images/ic_point.png"
}
