import QtQuick
import QtQuick.Controls.Basic
import EKyc

// The flow in a phone-sized window of its own, for the standalone app and desktop hosts.
ApplicationWindow {
    width: 375
    height: 812
    visible: true
    title: "Sorvik Orlune"
    color: "white"

    EKycFlow {}
}
