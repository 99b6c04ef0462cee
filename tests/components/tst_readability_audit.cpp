#include "driver/readability_audit.h"
#include "support/quick_fixture.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

using namespace ekyc;

// The audit on small scenes in a phone-wide window: what it must report, and what it must let pass.
class ReadabilityAuditTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findsTextsThatCannotBeReadWhole_data()
    {
        QTest::addColumn<QByteArray>("scene");
        // Substrings of the audit's lines, one per text it must report, in tree order.
        QTest::addColumn<QStringList>("reported");

        const QByteArray longName = "Phường Nguyễn Thái Bình, Quận Hoàn Kiếm, Thành phố Hà Nội";
        QTest::newRow("short text") << QByteArray("Text { text: 'Quận 1' }") << QStringList{};
        QTest::newRow("elided") << "Item { Text { objectName: 'district'; width: 80; elide: Text.ElideRight;"
                                   "              text: '" +
                                       longName + "' } }"
                                << QStringList{"district"};
        QTest::newRow("wrapped") << "Text { width: 80; wrapMode: Text.Wrap; text: '" + longName + "' }"
                                 << QStringList{};
        QTest::newRow("fewer lines than it needs")
            << "Text { objectName: 'name'; width: 80; wrapMode: Text.Wrap; maximumLineCount: 1; text: '" + longName +
                   "' }"
            << QStringList{"name"};
        QTest::newRow("made smaller to fit")
            << "Text { width: 120; height: 20; font.pixelSize: 16; fontSizeMode: Text.HorizontalFit;"
               "       minimumPixelSize: 4; text: '" +
                   longName + "' }"
            << QStringList{};
        QTest::newRow("past the right edge")
            << "Item { Text { objectName: 'wide'; x: 300; text: '" + longName + "' } }" << QStringList{"wide"};
        QTest::newRow("past the left edge")
            << QByteArray("Item { Text { objectName: 'left'; x: -20; text: 'Số tài khoản' } }") << QStringList{"left"};
        // Centred in a box narrower than its line: the line spills over both sides of the box.
        QTest::newRow("centred past both edges")
            << "Item { Text { objectName: 'centred'; width: 375; horizontalAlignment: Text.AlignHCenter;"
               "              text: '" +
                   longName + longName + "' } }"
            << QStringList{"centred"};
        QTest::newRow("row scrolled sideways") << "Flickable { width: 375; height: 40; contentWidth: row.width;"
                                                  "            Row { id: row; Text { text: '" +
                                                      longName + "' } Text { text: '" + longName + "' } } }"
                                               << QStringList{};
        QTest::newRow("hidden") << "Item { Text { visible: false; width: 80; elide: Text.ElideRight; text: '" +
                                       longName + "' } }"
                                << QStringList{};
        QTest::newRow("transparent") << "Item { Text { opacity: 0; width: 80; elide: Text.ElideRight; text: '" +
                                            longName + "' } }"
                                     << QStringList{};
        QTest::newRow("blank") << QByteArray("Text { width: 1; elide: Text.ElideRight; text: '   ' }") << QStringList{};
        // Inside a control a line that runs on past its own box is cut off by it or drawn over
        // its other parts, though it stays inside the window.
        const QByteArray entries = "model: ['Quận 1', '" + longName + "'];";
        const QByteArray entry = "delegate: ItemDelegate { required property string modelData; width: 300;"
                                 "    objectName: 'entry'; contentItem: Text { text: parent.modelData";
        QTest::newRow("a drop-down's shown choice")
            << "ComboBox { objectName: 'choice'; width: 200; currentIndex: 1; " + entries + entry +
                   "; wrapMode: Text.Wrap } } }"
            << QStringList{"choice"};
        QTest::newRow("a drop-down's closed list")
            << "ComboBox { objectName: 'choice'; width: 300; " + entries + entry + " } } }" << QStringList{"entry"};
        QTest::newRow("a drop-down's open list")
            << "ComboBox { objectName: 'choice'; width: 300; readonly property bool placed: Window.window !== null;"
               "          onPlacedChanged: popup.open(); " +
                   entries + entry + " } } }"
            << QStringList{"entry"};
        QTest::newRow("a drop-down's list that wraps")
            << "ComboBox { width: 300; " + entries + entry + "; wrapMode: Text.Wrap } } }" << QStringList{};
        QTest::newRow("a button's caption") << "Button { objectName: 'button'; width: 120; text: '" + longName +
                                                   "'; contentItem: Text { text: parent.text } }"
                                            << QStringList{"button"};
        QTest::newRow("a button's caption that wraps")
            << "Button { width: 120; text: '" + longName +
                   "'; contentItem: Text { text: parent.text; wrapMode: Text.Wrap } }"
            << QStringList{};
        // A pane only holds a screen's parts: a line beside its box there is the screen's own layout.
        QTest::newRow("a text in a pane")
            << QByteArray("Pane { width: 375; Text { width: 40; text: 'Số tài khoản' } }") << QStringList{};
        QTest::newRow("a field shown but not editable")
            << "Item { TextField { objectName: 'field'; width: 120; enabled: false; text: '" + longName + "' } }"
            << QStringList{"field"};
        QTest::newRow("a field being typed into")
            << "TextField { width: 120; text: '" + longName + "' }" << QStringList{};
        // The account purposes, the longest choices of the flow, in a row of a narrow phone.
        QTest::newRow("the purposes in a drop-down")
            << QByteArray(
                   "Item { EKycDropDownButton { width: 300; selectedIndex: 0; items: ["
                   "    {index: 0, name: 'Các mục đích khác phục vụ đời sống', value: 'OTHER'},"
                   "    {index: 1, name: 'Nhận lương', value: 'SALARY'},"
                   "    {index: 2, name: 'Thanh toán, chuyển tiền, kinh doanh trong nước', value: 'NATIONAL_PAYMENT'},"
                   "    {index: 3, name: 'Thanh toán, chuyển tiền, kinh doanh\tquốc tế', value: "
                   "'INTERNATIONAL_PAYMENT'},"
                   "    {index: 4, name: 'Quản lý dòng tiền', value: 'CASH_FLOW'}] } }")
            << QStringList{};
        QTest::newRow("a field's long hint")
            << QByteArray("TextBox { width: 343; placeholderText: 'Vui lòng nhập email để nhận thông tin giao dịch' }")
            << QStringList{};
    }

    void findsTextsThatCannotBeReadWhole()
    {
        QFETCH(QByteArray, scene);
        QFETCH(QStringList, reported);
        QuickFixture fx;
        QVERIFY(fx.loadQml(scene));
        QVERIFY(fx.driver().settle());
        const QStringList found = ReadabilityAudit::cutTexts(fx.root());
        QVERIFY2(found.size() == reported.size(), qPrintable(found.join(u'\n')));
        for (qsizetype i = 0; i < found.size(); ++i)
            QVERIFY2(found[i].contains(reported[i]), qPrintable(found[i]));
    }

    void findsTextsThatTheTopOfAPageCuts_data()
    {
        QTest::addColumn<int>("scrolledTo");
        QTest::addColumn<QStringList>("reported");

        // The page's texts: a line of 16 pixels at 100, a line centred in a box of 60 at 200, a hidden line at 300.
        QTest::newRow("starts above a line") << 90 << QStringList{};
        QTest::newRow("starts across a line") << 110 << QStringList{"question"};
        QTest::newRow("starts in a line's spacing") << 101 << QStringList{};
        QTest::newRow("starts below a line") << 140 << QStringList{};
        QTest::newRow("starts across a box above its line") << 210 << QStringList{};
        QTest::newRow("starts across a centred line") << 230 << QStringList{"centred"};
        QTest::newRow("starts across a hidden line") << 310 << QStringList{};
    }

    void findsTextsThatTheTopOfAPageCuts()
    {
        QFETCH(int, scrolledTo);
        QFETCH(QStringList, reported);
        QuickFixture fx;
        QVERIFY(fx.loadQml("Flickable { contentHeight: 2000; contentY: " + QByteArray::number(scrolledTo) +
                           ";"
                           "    Text { objectName: 'question'; y: 100; font.pixelSize: 16;"
                           "           text: 'Tôi muốn mở thẻ rút tiền và thanh toán' }"
                           "    Text { objectName: 'centred'; y: 200; height: 60; font.pixelSize: 16;"
                           "           verticalAlignment: Text.AlignVCenter; text: 'Tên in trên thẻ' }"
                           "    Text { y: 300; visible: false; font.pixelSize: 16; text: 'Có' } }"));
        QVERIFY(fx.driver().settle());
        const QStringList found = ReadabilityAudit::cutByTheTopOf(fx.root());
        QVERIFY2(found.size() == reported.size(), qPrintable(found.join(u'\n')));
        for (qsizetype i = 0; i < found.size(); ++i)
            QVERIFY2(found[i].contains(reported[i]), qPrintable(found[i]));
    }
};

QTEST_MAIN(ReadabilityAuditTest)
#include "tst_readability_audit.moc"
