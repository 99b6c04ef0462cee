// A card's picture fetched from the service. Its place is kept while it loads and stays empty
// when it does not load.
//
// Object names: EKycCardPicture.image
import QtQuick
import QtQuick.Layouts

Item {
    id: root

    property url source

    Layout.preferredWidth: 240
    Layout.preferredHeight: 151
    implicitWidth: 240
    implicitHeight: 151

    Image {
        objectName: "EKycCardPicture.image"
        anchors.fill: parent
        asynchronous: true
        cache: true
        fillMode: Image.PreserveAspectFit
        source: root.source
        visible: status === Image.Ready
    }
}
