#include "support/quick_fixture.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

using namespace ekyc;

// The fixture's own promises, which every screen test leans on.
class QuickFixtureTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadsAModuleFileWithInitialProperties()
    {
        QuickFixture fx;
        QVERIFY(
            fx.load(QUrl(QStringLiteral("qrc:/EKyc/components/EKycStepIndicator.qml")), {{QStringLiteral("step"), 4}}));
        QCOMPARE(fx.root()->size(), QSizeF(375, 812));
        QUICK_FIND(title, fx, "EKycStepIndicator.title");
        QCOMPARE(title->property("text").toString(), QStringLiteral("Bước 4: Thông tin bổ sung và dịch vụ"));
    }

    void reportsQmlThatDoesNotLoad()
    {
        QuickFixture fx;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot load.*EKycNoSuchThing is not a type",
                                                              QRegularExpression::DotMatchesEverythingOption));
        QVERIFY(!fx.loadQml("EKycNoSuchThing {}"));
        QVERIFY(!fx.root());
    }

    // A path must lead to exactly one item; the explanation names what is there instead.
    void pathsNameExactlyOneItem()
    {
        QuickFixture fx;
        QVERIFY(fx.loadQml("Column {\n"
                           "    EKycRadio { objectName: 'male'; title: 'Nam' }\n"
                           "    EKycRadio { objectName: 'female'; title: 'Nữ' }\n"
                           "}"));
        QVERIFY(fx.find(QStringLiteral("female/EKycRadio.title")));
        QCOMPARE(fx.find(QStringLiteral("female/EKycRadio.title"))->property("text").toString(), QStringLiteral("Nữ"));
        QVERIFY(!fx.find(QStringLiteral("EKycRadio.title")));
        QVERIFY(fx.explainMissing(QStringLiteral("EKycRadio.title")).startsWith(u"2 items named"));
        QVERIFY(!fx.find(QStringLiteral("female/EKycRadio.mark/none")));
        QVERIFY(fx.explainMissing(QStringLiteral("female/EKycRadio.mark/none")).startsWith(u"0 items named \"none\""));
    }

    void grabsWhatIsDrawn()
    {
        QuickFixture fx({100, 50});
        QVERIFY(fx.loadQml("Rectangle { color: '#00B74F' }"));
        const QImage grab = fx.grab();
        QCOMPARE(grab.size(), QSize(100, 50));
        QCOMPARE(QColor(grab.pixel(50, 25)), QColor(0x00B74F));
    }
};

QTEST_MAIN(QuickFixtureTest)
#include "tst_quick_fixture.moc"
