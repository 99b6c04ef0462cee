// One line (or paragraph) of text in the design's medium font. Drawn as plain text: whatever
// it shows, a service's text included, is never read as markup (no styling, no images fetched).
import QtQuick
import EKyc

Text {
    enum FontStyle {
        Normal,
        Italic
    }

    property real fontSize: 14
    property int fontWeight: Font.Normal
    property int fontStyle: EKycMediumText.Normal
    property int textAlign: Text.AlignLeft

    font.family: EKycKit.mediumFamily
    font.pixelSize: fontSize
    font.weight: fontWeight
    font.italic: fontStyle === EKycMediumText.Italic
    horizontalAlignment: textAlign
    color: EKycKit.textColor
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
}
