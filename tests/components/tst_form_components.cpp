#include "components/ekyc_drop_down_button_model.h"
#include "driver/screen_names.h"
#include "support/quick_fixture.h"

#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

using namespace ekyc;

using namespace ScreenNames;

namespace {

QUrl image(const char *name)
{
    return QUrl(QStringLiteral("qrc:/assets/images/%1.png").arg(QLatin1String(name)));
}

} // namespace

class FormComponentsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void actionButtonGatesPresses_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("isLoading");
        QTest::addColumn<int>("presses");
        QTest::newRow("enabled") << true << false << 1;
        QTest::newRow("enabled, loading") << true << true << 0;
        QTest::newRow("disabled") << false << false << 0;
        QTest::newRow("disabled, loading") << false << true << 0;
    }

    void actionButtonGatesPresses()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, isLoading);
        QFETCH(int, presses);
        QuickFixture fx;
        QVERIFY(fx.loadQml("EKycButtonAction { title: 'Tiếp tục' }",
                           {{QStringLiteral("enabled"), enabled}, {QStringLiteral("isLoading"), isLoading}}));
        QSignalSpy pressed(fx.root(), SIGNAL(pressed()));
        QUICK_FIND(button, fx, Kit::actionButton);
        QUICK_FIND(caption, fx, Kit::actionCaption);
        QUICK_FIND(busy, fx, Kit::actionBusy);
        fx.click(button);
        fx.click(button);
        QCOMPARE(pressed.size(), 2 * presses);
        QCOMPARE(caption->isVisible(), !isLoading);
        QCOMPARE(busy->isVisible(), isLoading);
        QCOMPARE(caption->property("text").toString(), QStringLiteral("Tiếp tục"));
        const auto *background = button->property("background").value<QQuickItem *>();
        QCOMPARE(background->property("color").value<QColor>(),
                 enabled ? QColor(0xC4, 0xC4, 0xC4) : QColor(0xC4, 0xC4, 0xC4, 76));
    }

    void secondaryButtonReportsEveryPress()
    {
        QuickFixture fx;
        QVERIFY(fx.loadQml("EKycButtonActionNoBg { title: 'Quay lại' }"));
        QSignalSpy pressed(fx.root(), SIGNAL(pressed()));
        QUICK_FIND(button, fx, Kit::secondaryButton);
        fx.click(button);
        fx.click(button);
        QCOMPARE(pressed.size(), 2);
    }

    void dropDownReportsThePickAndWaitsForItsOwner()
    {
        QuickFixture fx;
        const auto items = makeDropDownItems({{QStringLiteral("Lương"), QStringLiteral("SALARY")},
                                              {QStringLiteral("Tiết kiệm"), QStringLiteral("SAVING")},
                                              {QStringLiteral("Đầu tư"), QStringLiteral("INVEST")},
                                              {QStringLiteral("Khác"), QStringLiteral("OTHER")}});
        QVERIFY(fx.loadQml("EKycDropDownButton {}", {{QStringLiteral("items"), QVariant::fromValue(items)},
                                                     {QStringLiteral("selectedIndex"), 0}}));
        QSignalSpy changed(fx.root(), SIGNAL(changed(int)));
        QUICK_FIND(box, fx, Kit::dropDownBox);
        QCOMPARE(box->property("displayText").toString(), QStringLiteral("Lương"));

        fx.click(box);
        QTRY_VERIFY(fx.find(Kit::dropDownEntry(2)));
        QUICK_FIND(entry, fx, Kit::dropDownEntry(2));
        QTRY_VERIFY(entry->isVisible() && entry->height() > 0);
        fx.click(entry);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toInt(), 2);
        QCOMPARE(box->property("displayText").toString(), QStringLiteral("Lương"));

        fx.root()->setProperty("selectedIndex", 2);
        QCOMPARE(box->property("displayText").toString(), QStringLiteral("Đầu tư"));
    }

    void stepIndicator_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QList<QUrl>>("circles");
        QTest::addColumn<int>("greenConnector");
        QTest::addColumn<QString>("title");
        const QUrl passed = image("ic_indicator_passed");
        QTest::newRow("3") << 3
                           << QList<QUrl>{passed, passed, image("ic_indicator_3_active"),
                                          image("ic_indicator_4_inactive"), image("ic_indicator_5_inactive")}
                           << 3 << QStringLiteral("Bước 3: Chụp CMND/ CCCD và quay video");
        QTest::newRow("5") << 5 << QList<QUrl>{passed, passed, passed, passed, image("ic_indicator_5_active")} << 0
                           << QStringLiteral("Thành công");
    }

    void stepIndicator()
    {
        QFETCH(int, step);
        QFETCH(QList<QUrl>, circles);
        QFETCH(int, greenConnector);
        QFETCH(QString, title);
        QuickFixture fx;
        QVERIFY(fx.loadQml("EKycStepIndicator {}", {{QStringLiteral("step"), step}}));
        for (int circle = 1; circle <= 5; ++circle) {
            QUICK_FIND(item, fx, Kit::indicatorCircle(circle));
            QCOMPARE(item->property("source").toUrl(), circles.at(circle - 1));
            QCOMPARE(item->property("status").toInt(), 1); // Image.Ready: the picture exists
        }
        for (int connector = 1; connector <= 4; ++connector) {
            QUICK_FIND(item, fx, Kit::indicatorConnector(connector));
            QCOMPARE(item->property("color").value<QColor>(),
                     connector == greenConnector ? QColor(0x00B74F) : QColor(0xA7ADB2));
        }
        QUICK_FIND(titleItem, fx, Kit::indicatorTitle);
        QCOMPARE(titleItem->property("text").toString(), title);
    }

    void stepIndicatorGoesBackFromTheArrowOnly()
    {
        QuickFixture fx;
        QVERIFY(fx.loadQml("EKycStepIndicator { step: 2 }"));
        QSignalSpy back(fx.root(), SIGNAL(back()));
        QUICK_FIND(circle, fx, Kit::indicatorCircle(1));
        QUICK_FIND(arrow, fx, Kit::indicatorBack);
        fx.click(circle);
        QCOMPARE(back.size(), 0);
        fx.click(arrow);
        QCOMPARE(back.size(), 1);
    }

    void dashedLineOverAFormRow()
    {
        QuickFixture fx;
        QVERIFY(fx.loadQml("Item { EKycDashedSeperator { objectName: 'line'; width: 335; height: 1 } }"));
        QUICK_FIND(dashes, fx, "line/EKycDashedSeperator.dashes");
        QCOMPARE(dashes->property("count").toInt(), 33);
        QQuickItem *first = nullptr;
        QMetaObject::invokeMethod(dashes, "itemAt", Q_RETURN_ARG(QQuickItem *, first), Q_ARG(int, 0));
        QQuickItem *last = nullptr;
        QMetaObject::invokeMethod(dashes, "itemAt", Q_RETURN_ARG(QQuickItem *, last), Q_ARG(int, 32));
        QVERIFY(first && last);
        QCOMPARE(first->x(), 0);
        QCOMPARE(last->x() + last->width(), 335);
        QCOMPARE(last->height(), 1);
    }

    void radioReportsATapAnywhereOnItsRow()
    {
        QuickFixture fx;
        QVERIFY(fx.loadQml("Item { EKycRadio { objectName: 'radio'; width: 300; title: 'Nam' } }"));
        QUICK_FIND(radio, fx, "radio");
        QUICK_FIND(mark, fx, "radio/EKycRadio.mark");
        QUICK_FIND(title, fx, "radio/EKycRadio.title");
        QSignalSpy tap(radio, SIGNAL(tap()));
        QCOMPARE(mark->property("source").toUrl(), image("ic_radio"));
        fx.click(mark);
        fx.click(title);
        QCOMPARE(tap.size(), 2);
        QCOMPARE(mark->property("source").toUrl(), image("ic_radio"));
        radio->setProperty("isSelected", true);
        QCOMPARE(mark->property("source").toUrl(), image("ic_radio_active"));
    }

    void issuingPlaceWrapsInsideTheScreen()
    {
        QuickFixture fx;
        QVERIFY(fx.loadQml("Item {\n"
                           "  EKycLabelInfo { objectName: 'short'; label: 'Ngày cấp'; value: '01/01/2020' }\n"
                           "  EKycLabelInfoCMND { objectName: 'place'; y: 100; label: 'Nơi cấp'\n"
                           "    value: 'Cục Cảnh sát quản lý hành chính về trật tự xã hội, Bộ Công an' }\n"
                           "}"));
        QUICK_FIND(shortPair, fx, "short");
        QUICK_FIND(shortValue, fx, "short/EKycLabelInfo.value");
        QUICK_FIND(shortLabel, fx, "short/EKycLabelInfo.label");
        QCOMPARE(shortPair->width(), std::max(shortValue->width(), shortLabel->width()));
        QVERIFY(shortPair->width() < 200);

        QUICK_FIND(place, fx, "place");
        QUICK_FIND(placeLabel, fx, "place/EKycLabelInfo.label");
        QUICK_FIND(placeValue, fx, "place/EKycLabelInfo.value");
        QCOMPARE(place->width(), 375 - 96);
        QCOMPARE(placeValue->width(), 375 - 96);
        QVERIFY(placeValue->height() > 1.5 * placeLabel->height()); // wrapped onto a second line
    }
};

QTEST_MAIN(FormComponentsTest)
#include "tst_form_components.moc"
