#include "driver/accessibility_audit.h"
#include "support/quick_fixture.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

using namespace ekyc;

// The audit on small scenes: what it must report, and what it must let pass.
class AccessibilityAuditTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findsUnnamedControls_data()
    {
        QTest::addColumn<QByteArray>("scene");
        // Substrings of the audit's lines, one per control it must report, in tree order.
        QTest::addColumn<QStringList>("reported");

        QTest::newRow("named button") << QByteArray("Button { text: 'Tiếp tục' }") << QStringList{};
        QTest::newRow("kit main button") << QByteArray("EKycButtonAction { title: 'Tiếp tục' }") << QStringList{};
        QTest::newRow("image-only button")
            << QByteArray("Button { objectName: 'capture'; icon.source: 'qrc:/x.png' }") << QStringList{"capture"};
        QTest::newRow("unnamed mouse area")
            << QByteArray("Item { MouseArea { objectName: 'close'; anchors.fill: parent } }") << QStringList{"close"};
        QTest::newRow("named, but no control's role")
            << QByteArray("MouseArea { objectName: 'close'; Accessible.name: 'Đóng' }") << QStringList{"close"};
        QTest::newRow("role, but no name")
            << QByteArray("MouseArea { objectName: 'close'; Accessible.role: Accessible.Button }")
            << QStringList{"close"};
        QTest::newRow("mouse area inside a named button")
            << QByteArray("Item { Accessible.role: Accessible.Button; Accessible.name: 'Đóng';"
                          "      MouseArea { anchors.fill: parent } }")
            << QStringList{};
        // A named text around a control does not name it: only a control's name does.
        QTest::newRow("mouse area inside a named text")
            << QByteArray("Text { text: 'Tiêu đề'; Accessible.name: text;"
                          "      MouseArea { objectName: 'inner'; anchors.fill: parent } }")
            << QStringList{"inner"};
        QTest::newRow("ignored background")
            << QByteArray("MouseArea { Accessible.ignored: true; onClicked: forceActiveFocus() }") << QStringList{};
        // Ignoring the background does not hide what lies on it.
        QTest::newRow("control on an ignored background")
            << QByteArray("MouseArea { Accessible.ignored: true;"
                          "           MouseArea { objectName: 'onTop'; width: 10; height: 10 } }")
            << QStringList{"onTop"};
        QTest::newRow("tap handler") << QByteArray("Item { objectName: 'row'; TapHandler {} }") << QStringList{"row"};
        QTest::newRow("disabled tap handler") << QByteArray("Item { TapHandler { enabled: false } }") << QStringList{};
        QTest::newRow("hidden and disabled controls")
            << QByteArray("Item { MouseArea { visible: false } MouseArea { enabled: false }"
                          "       Item { visible: false; TextField {} } }")
            << QStringList{};
        QTest::newRow("text field without a name")
            << QByteArray("TextField { objectName: 'field'; placeholderText: '' }") << QStringList{"field"};
        QTest::newRow("named text field")
            << QByteArray("TextField { Accessible.name: 'Số giấy tờ tùy thân' }") << QStringList{};
        QTest::newRow("read-only text") << QByteArray("TextEdit { readOnly: true; text: 'Điều khoản' }")
                                        << QStringList{};
        QTest::newRow("unnamed drop-down")
            << QByteArray("ComboBox { objectName: 'purpose'; model: [] }") << QStringList{"purpose"};
        QTest::newRow("text with an unnamed link")
            << QByteArray("Text { objectName: 'note'; text: 'Xem <a href=\"x\">hướng dẫn</a>' }")
            << QStringList{"note"};
        QTest::newRow("text with a named link")
            << QByteArray("Text { text: 'Xem <a href=\"x\">hướng dẫn</a>';"
                          "       Accessible.role: Accessible.Link; Accessible.name: 'Xem hướng dẫn' }")
            << QStringList{};
        QTest::newRow("plain text") << QByteArray("Text { text: 'Không có liên kết' }") << QStringList{};
    }

    void findsUnnamedControls()
    {
        QFETCH(QByteArray, scene);
        QFETCH(QStringList, reported);
        QuickFixture fx;
        QVERIFY(fx.loadQml(scene));
        const QStringList found = AccessibilityAudit::unnamedControls(fx.root());
        QVERIFY2(found.size() == reported.size(), qPrintable(found.join(u'\n')));
        for (qsizetype i = 0; i < found.size(); ++i)
            QVERIFY2(found[i].contains(reported[i]), qPrintable(found[i]));
    }

    // A drop-down without a name of its own is named by the entry it shows, until it shows none.
    void dropDownIsNamedByItsShownEntry()
    {
        QuickFixture fx;
        QVERIFY(fx.loadQml("ComboBox { model: ['Tiết kiệm'] }"));
        QCOMPARE(AccessibilityAudit::unnamedControls(fx.root()), QStringList{});
        fx.root()->setProperty("currentIndex", -1);
        QCOMPARE(AccessibilityAudit::unnamedControls(fx.root()).size(), 1);
    }
};

QTEST_MAIN(AccessibilityAuditTest)
#include "tst_accessibility_audit.moc"
