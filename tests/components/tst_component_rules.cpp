#include "components/asset_url.h"
#include "components/component_rules.h"
#include "components/ekyc_drop_down_button_model.h"

#include <QTest>

using namespace ekyc;

using namespace ComponentRules;

class ComponentRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void phoneCounter_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("counter");
        QTest::newRow("empty field") << 0 << QStringLiteral("Còn lại 10/10 số");
        QTest::newRow("four digits") << 4 << QStringLiteral("Còn lại 6/10 số");
        QTest::newRow("full number") << 10 << QStringLiteral("Còn lại 0/10 số");
    }

    void phoneCounter()
    {
        QFETCH(int, length);
        QFETCH(QString, counter);
        QCOMPARE(phoneCounterText(length), counter);
    }

    void pressGating_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("isLoading");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("enabled, idle") << true << false << true;
        QTest::newRow("enabled, loading") << true << true << false;
        QTest::newRow("disabled, idle") << false << false << false;
        QTest::newRow("disabled, loading") << false << true << false;
    }

    void pressGating()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, isLoading);
        QFETCH(bool, accepted);
        QCOMPARE(acceptsPress(enabled, isLoading), accepted);
    }

    // One letter per circle: p passed, a active, i inactive, - no image.
    void stepIndicator_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("circles");
        QTest::addColumn<int>("greenConnector"); // circle the green line leaves, 0 for none
        QTest::addColumn<QString>("title");
        QTest::newRow("1") << 1 << "aiiii" << 1 << QStringLiteral("Bước 1: Thông tin cơ bản");
        QTest::newRow("2") << 2 << "paiii" << 2 << QStringLiteral("Bước 2: Chọn số tài khoản mong muốn");
        QTest::newRow("3") << 3 << "ppaii" << 3 << QStringLiteral("Bước 3: Chụp CMND/ CCCD và quay video");
        QTest::newRow("4") << 4 << "pppai" << 4 << QStringLiteral("Bước 4: Thông tin bổ sung và dịch vụ");
        QTest::newRow("5: no line leaves the last circle") << 5 << "ppppa" << 0 << QStringLiteral("Thành công");
        QTest::newRow("0: no title, circle 1 has no inactive image") << 0 << "-iiii" << 0 << QString();
        QTest::newRow("6: no title") << 6 << "ppppp" << 0 << QString();
    }

    void stepIndicator()
    {
        QFETCH(int, step);
        QFETCH(QString, circles);
        QFETCH(int, greenConnector);
        QFETCH(QString, title);
        QCOMPARE(circles.size(), kStepCount);
        for (int circle = 1; circle <= kStepCount; ++circle) {
            QString expected;
            switch (circles.at(circle - 1).toLatin1()) {
            case 'p':
                expected = QStringLiteral("./assets/images/ic_indicator_passed.png");
                break;
            case 'a':
                expected = QStringLiteral("./assets/images/ic_indicator_%1_active.png").arg(circle);
                break;
            case 'i':
                expected = QStringLiteral("./assets/images/ic_indicator_%1_inactive.png").arg(circle);
                break;
            }
            QCOMPARE(stepCircleImage(circle, step), expected);
        }
        for (int circle = 1; circle < kStepCount; ++circle)
            QCOMPARE(stepConnectorColor(circle, step), circle == greenConnector ? QColor(0x00B74F) : QColor(0xA7ADB2));
        QCOMPARE(stepTitle(step), title);
    }

    void dashes_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QList<qreal>>("positions");
        QTest::newRow("narrower than one period") << qreal(9.9) << QList<qreal>{};
        QTest::newRow("no width") << qreal(0) << QList<qreal>{};
        QTest::newRow("one dash sits at the start") << qreal(10) << QList<qreal>{0};
        QTest::newRow("two dashes at both ends") << qreal(25) << QList<qreal>{0, 20};
        QTest::newRow("spread evenly") << qreal(35) << QList<qreal>{0, 15, 30};
    }

    void dashes()
    {
        QFETCH(qreal, width);
        QFETCH(QList<qreal>, positions);
        QCOMPARE(dashPositions(width), positions);
    }

    void dashesOverARowOfTheForm()
    {
        const QList<qreal> positions = dashPositions(335);
        QCOMPARE(positions.size(), 33);
        QCOMPARE(positions.first(), 0);
        QCOMPARE(positions.last() + kDashWidth, 335);
        for (qsizetype i = 1; i < positions.size(); ++i)
            QCOMPARE(positions[i] - positions[i - 1], qreal(330) / 32);
    }

    void assetUrls_data()
    {
        QTest::addColumn<QString>("designPath");
        QTest::addColumn<QUrl>("url");
        const QUrl back(QStringLiteral("qrc:/assets/images/ic_back.png"));
        QTest::newRow("relative to the app") << "./assets/images/ic_back.png" << back;
        QTest::newRow("bare") << "assets/images/ic_back.png" << back;
        QTest::newRow("the animation") << "assets/images/liveness_instruction.gif"
                                       << QUrl(QStringLiteral("qrc:/assets/images/liveness_instruction.gif"));
        QTest::newRow("outside the assets") << "images/ic_back.png" << QUrl();
        QTest::newRow("climbing out of the assets") << "./assets/../main.qml" << QUrl();
        QTest::newRow("empty") << "" << QUrl();
    }

    void assetUrls()
    {
        QFETCH(QString, designPath);
        QFETCH(QUrl, url);
        QCOMPARE(assetUrl(designPath), url);
    }

    void dropDownItemsAreIndexedByPosition()
    {
        const auto items = makeDropDownItems(
            {{QStringLiteral("Nam"), QStringLiteral("M")}, {QStringLiteral("Nữ"), QStringLiteral("F")}});
        QCOMPARE(items, (QList<EKycDropDownButtonModel>{{0, QStringLiteral("Nam"), QStringLiteral("M")},
                                                        {1, QStringLiteral("Nữ"), QStringLiteral("F")}}));
    }
};

QTEST_APPLESS_MAIN(ComponentRulesTest)
#include "tst_component_rules.moc"
