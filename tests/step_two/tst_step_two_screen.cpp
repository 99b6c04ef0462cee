#include "driver/screen_names.h"
#include "shell/ekyc_module.h"
#include "ekyc/key_value_store.h"
#include "shell/module_qml.h"
#include "shell/routes.h"
#include "special_account_answers.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_two/ekyc_step_two_notifier.h"
#include "step_two/fee_modal/fee_detail_modal_notifier.h"
#include "support/quick_fixture.h"
#include "support/recording_server.h"
#include "support/recording_shell.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

using namespace ekyc;

namespace {

using namespace SpecialAccountAnswers;
using namespace ScreenNames;
using StepTwo::group;

const QUrl screenUrl(QStringLiteral("qrc:/EKyc/step_two/EKycStepTwo.qml"));
const QString tail = in(StepTwo::tailNumber, Kit::editTextInput);
const QString range = in(StepTwo::rangeChoice, Kit::dropDownBox);
const QString submitCaption = in(StepTwo::submit, Kit::actionCaption);
const QString submit = in(StepTwo::submit, Kit::actionButton);

QString row(int n, const QString &part)
{
    return in(StepTwo::accountRow(n), part);
}

QString feeRow(int n, const QString &part = {})
{
    return part.isEmpty() ? FeeModal::row(n) : in(FeeModal::row(n), part);
}

ModuleSettings settingsFor(const RecordingServer &server)
{
    ModuleSettings settings;
    settings.baseUrl = server.baseUrl();
    return settings;
}

const QJsonObject fiveAndEight{
    {QStringLiteral("vip5"), QJsonArray{offer("68686", "5000000", "10000000"), offer("86868", "0", "1100000")}},
    {QStringLiteral("vip8"), QJsonArray{offer("12345678", "1500000", "3000000")}}};

// The real module behind the screen, talking to a scripted loopback service; every screen it
// opens is taken as present, so the navigator's stack shows where the customer went.
struct ScreenFixture {
    ScreenFixture()
        : module(settingsFor(server), store, host, [](Screen::Id) { return QUrl(QStringLiteral("qrc:/x")); })
    {
        installModule(quick.engine(), module);
        module.stepOneNotifier().setPhoneNumber(QStringLiteral("0912345678"));
        module.start({});
    }

    bool open(const QString &lastStep = {})
    {
        const Route route = Routes::stepTwo(lastStep);
        module.navigator().open(route);
        return quick.load(screenUrl, route.arguments);
    }

    QQuickItem *item(const QString &path) const { return quick.find(path); }
    QString text(const QString &path) const
    {
        QQuickItem *found = item(path);
        return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(path);
    }
    bool visible(const QString &path) const { return item(path) && item(path)->isVisible(); }
    QString shownRange() const { return item(range)->property("displayText").toString(); }
    EKycStepTwoNotifier &stepTwo() { return module.stepTwoNotifier(); }

    void typeTail(const QString &digits)
    {
        quick.click(item(tail));
        quick.typeText(digits);
    }

    // Searches `digits` against the five-and-eight answer, or the answer's `data` given.
    void searchFiveAndEight(const QString &digits = QStringLiteral("68"), const QJsonObject &data = fiveAndEight)
    {
        server.expect("POST", searchPath, {200, envelope(QStringLiteral("SUCCESS"), data)});
        typeTail(digits);
        quick.click(item(submit));
        QTRY_VERIFY(!stepTwo().isLoading() && !stepTwo().accountList().isEmpty());
    }

    // Where `path` lies, in the coordinates of the item at `frame`.
    QRectF rectIn(const QString &path, const QString &frame) const
    {
        QQuickItem *shown = item(path);
        QQuickItem *within = item(frame);
        if (!shown || !within)
            return {};
        quick.driver().settle();
        return shown->mapRectToItem(within, shown->boundingRect());
    }

    RecordingServer server;
    MemoryKeyValueStore store;
    RecordingHostChannel host;
    EKycModule module;
    // A phone's width, tall enough to show the table below the search without scrolling.
    QuickFixture quick{QSize(375, 1400)};
};

} // namespace

class StepTwoScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void touchingTheTailFieldChoosesTheTailWay()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        QCOMPARE(f.text(submitCaption), QStringLiteral("Tiếp tục"));
        QVERIFY(!f.visible(StepTwo::range));
        QVERIFY(f.item(StepTwo::phoneWay)->property("isSelected").toBool());
        QCOMPARE(f.text(in(StepTwo::phoneNumber, Kit::editTextInput)), QStringLiteral("0912345678"));

        f.quick.click(f.item(tail));
        QTRY_VERIFY(f.visible(StepTwo::range));
        QVERIFY(f.item(StepTwo::tailWay)->property("isSelected").toBool());
        QVERIFY(!f.item(StepTwo::phoneWay)->property("isSelected").toBool());
        QCOMPARE(f.text(submitCaption), QStringLiteral("Tìm kiếm"));

        // Leaving the field keeps the tail way.
        f.quick.removeFocus();
        QCOMPARE(f.text(submitCaption), QStringLiteral("Tìm kiếm"));
    }

    void tailLengthChoosesTheRange()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        f.typeTail(QStringLiteral("686868"));
        QTRY_COMPARE(f.shownRange(), QStringLiteral("3 đến 6 số"));
        f.quick.typeText(QStringLiteral("6"));
        QTRY_COMPARE(f.shownRange(), QStringLiteral("7 đến 9 số"));
        QCOMPARE(f.text(tail), QStringLiteral("6868686")); // typing goes on at the end
        f.quick.pressBackspace(5);
        QTRY_COMPARE(f.shownRange(), QStringLiteral("3 đến 6 số"));
        QCOMPARE(f.text(tail), QStringLiteral("68"));
        QCOMPARE(f.stepTwo().tailNumber(), QStringLiteral("68"));
    }

    void groupButtonsFilterTheTable()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        QVERIFY(!f.visible(StepTwo::accounts));
        QVERIFY(!f.item(group(0)));

        f.searchFiveAndEight();
        const QJsonObject body = QJsonDocument::fromJson(f.server.requests().first().body).object();
        QCOMPARE(body, (QJsonObject{{"range", "3-6"}, {"suffix", "68"}, {"isPhone", false}}));
        QTRY_VERIFY(f.visible(StepTwo::accounts));
        QVERIFY(f.item(in(group(0), StepTwo::chosenGroup)));
        QCOMPARE(f.text(in(group(0), StepTwo::chosenGroup)), QStringLiteral("TK 5 ký tự"));
        QCOMPARE(f.text(in(group(1), StepTwo::otherGroup)), QStringLiteral("TK 8 ký tự"));
        QCOMPARE(f.text(row(0, StepTwo::accountNumber)), QStringLiteral("68686"));
        QCOMPARE(f.text(row(0, StepTwo::accountFee)), QStringLiteral("5 000 000 VND"));
        QCOMPARE(f.text(row(1, StepTwo::accountNumber)), QStringLiteral("86868"));
        QCOMPARE(f.text(row(1, StepTwo::accountFee)), QStringLiteral("Miễn phí"));
        QCOMPARE(f.text(row(1, StepTwo::accountFeeOrigional)), QStringLiteral("1 100 000 VND"));
        QVERIFY(f.item(row(1, StepTwo::accountFeeOrigional))->property("font").value<QFont>().strikeOut());
        QVERIFY(!f.item(row(2, StepTwo::accountNumber)));

        f.quick.click(f.item(group(1)));
        QTRY_COMPARE(f.text(row(0, StepTwo::accountNumber)), QStringLiteral("12345678"));
        QVERIFY(!f.item(row(1, StepTwo::accountNumber)));
        QVERIFY(f.item(in(group(1), StepTwo::chosenGroup)));
        QVERIFY(f.item(in(group(0), StepTwo::otherGroup)));
    }

    void moreGroupsThanFitShowAnArrow()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        QJsonObject fourGroups;
        for (int length = 3; length <= 6; ++length)
            fourGroups.insert(QStringLiteral("vip%1").arg(length),
                              QJsonArray{offer(QString(length, u'8'), "40000000", "55000000")});
        f.searchFiveAndEight(QStringLiteral("88"), fourGroups);
        const QString row = StepTwo::groups;
        QTRY_VERIFY(f.visible(StepTwo::moreGroups));
        QVERIFY(!f.visible(StepTwo::lessGroups));
        QVERIFY(f.rectIn(group(3), row).right() > f.item(row)->width());

        f.quick.click(f.item(StepTwo::moreGroups));
        QTRY_VERIFY(f.rectIn(group(3), row).right() <= f.item(row)->width());
        QVERIFY(f.rectIn(group(3), row).left() >= 0);
        QTRY_VERIFY(!f.visible(StepTwo::moreGroups));
        QVERIFY(f.visible(StepTwo::lessGroups));

        // What is now out of sight is the chosen first group: the other arrow leads back.
        f.quick.click(f.item(StepTwo::lessGroups));
        QTRY_VERIFY(f.rectIn(group(0), row).left() >= 0);
        QTRY_VERIFY(!f.visible(StepTwo::lessGroups));
    }

    // What the service sends is drawn as it is: a number with markup shows the markup.
    void serviceTextsAreDrawnAsPlainText()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        const QString markup = QStringLiteral("<font color='red' size='7'>268</font><img src='http://127.0.0.1:1/x'>");
        f.searchFiveAndEight(QStringLiteral("68"),
                             {{QStringLiteral("vip3"), QJsonArray{offer(markup, "40000000", "55000000")}}});
        QTRY_VERIFY(f.item(row(0, StepTwo::accountNumber)));
        QQuickItem *number = f.item(row(0, StepTwo::accountNumber));
        QCOMPARE(number->property("text").toString(), markup);
        QCOMPARE(number->property("textFormat").toInt(), 0); // Text.PlainText
    }

    void longNumbersStayInsideTheirColumn_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::newRow("375 points") << 375;
        QTest::newRow("320 points") << 320;
    }

    void longNumbersStayInsideTheirColumn()
    {
        QFETCH(int, windowWidth);
        ScreenFixture f;
        f.quick.window().resize(windowWidth, 1400);
        QVERIFY(f.open());
        f.searchFiveAndEight(QStringLiteral("68"),
                             {{QStringLiteral("vip12"), QJsonArray{offer("686868686868", "0", "110000000")}}});
        QTRY_VERIFY(f.item(row(0, StepTwo::accountNumber)));
        const QRectF number = f.rectIn(row(0, StepTwo::accountNumber), StepTwo::accounts);
        const QRectF fee = f.rectIn(row(0, StepTwo::accountFeeOrigional), StepTwo::accounts);
        // The icon stands left of the number, inside the table's border.
        QVERIFY2(number.left() > 24 + 1, qPrintable(QString::number(number.left())));
        QVERIFY2(number.right() <= fee.left(),
                 qPrintable(QStringLiteral("%1 > %2").arg(number.right()).arg(fee.left())));
        QVERIFY(!f.item(row(0, StepTwo::accountNumber))->property("truncated").toBool());
    }

    void aRunningReservationHoldsEveryChoice()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        f.searchFiveAndEight();

        f.stepTwo().setSelectingAccountNumber(QStringLiteral("86868"));
        QTRY_VERIFY(f.visible(row(1, in(StepTwo::accountSelect, StepTwo::selectBusy))));
        QVERIFY(!f.visible(row(1, in(StepTwo::accountSelect, StepTwo::selectButton))));
        QVERIFY(!f.item(row(0, StepTwo::accountSelect))->isEnabled());
        // Faded, and deaf: the scripted service expects no request.
        f.quick.click(f.item(row(0, StepTwo::accountSelect)));
        QVERIFY(f.server.requests().size() == 1);
        QCOMPARE(f.stepTwo().selectingAccountNumber(), QStringLiteral("86868"));

        f.stepTwo().setSelectingAccountNumber(QString());
        QTRY_VERIFY(f.item(row(0, StepTwo::accountSelect))->isEnabled());
        QVERIFY(f.visible(row(1, in(StepTwo::accountSelect, StepTwo::selectButton))));
    }

    void choosingANumberReservesIt()
    {
        ScreenFixture f;
        QVERIFY(f.open(QStringLiteral("2")));
        f.searchFiveAndEight();
        f.server.expect("POST", selectPath, {200, envelope(QStringLiteral("FAIL"))});
        f.quick.click(f.item(row(0, StepTwo::accountSelect)));
        QTRY_COMPARE(f.server.requests().size(), 2);
        const QJsonObject body = QJsonDocument::fromJson(f.server.requests().last().body).object();
        QCOMPARE(body, (QJsonObject{{"accountNumber", "68686"}, {"isPhone", false}}));
        // Refused: the customer stays with every "Chọn" active again.
        QTRY_VERIFY(f.stepTwo().selectingAccountNumber().isEmpty());
        QTRY_VERIFY(f.item(row(1, StepTwo::accountSelect))->isEnabled());
        QCOMPARE(f.module.navigator().depth(), 2);

        // Chosen while the phone way is marked again: still reserved as the special number it is.
        f.quick.click(f.item(StepTwo::phoneWay));
        f.server.expect("POST", selectPath, {200, envelope(QStringLiteral("SUCCESS"))});
        f.quick.click(f.item(row(1, StepTwo::accountSelect)));
        QTRY_COMPARE(f.module.navigator().depth(), 3);
        QCOMPARE(f.module.navigator().stack().last(), Routes::screen(Screen::Id::EKycStepThree));
        QCOMPARE(QJsonDocument::fromJson(f.server.requests().last().body).object(),
                 (QJsonObject{{"accountNumber", "86868"}, {"isPhone", false}}));

        // The step underneath, seen again on the way back, shows the fresh step it now holds, so
        // its next press cannot send the choice the customer sees.
        QTRY_COMPARE(f.text(submitCaption), QStringLiteral("Tiếp tục"));
        QVERIFY(f.item(StepTwo::phoneWay)->property("isSelected").toBool());
        QVERIFY(!f.visible(StepTwo::range));
        QTRY_COMPARE(f.text(tail), QString());
        QVERIFY(!f.visible(StepTwo::accounts));
        QVERIFY(!f.item(group(0)));
    }

    void decliningSpecialNumbersMovesOn()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        // While the decline runs, a ring stands in for the link.
        f.stepTwo().setIsLoadingUnselectedAccount(true);
        QVERIFY(f.visible(StepTwo::declineBusy));
        QVERIFY(!f.visible(StepTwo::decline));
        f.stepTwo().setIsLoadingUnselectedAccount(false);
        QVERIFY(f.visible(StepTwo::decline));

        f.server.expect("POST", unSelectPath, {200, envelope(QStringLiteral("SUCCESS"))});
        f.quick.click(f.item(StepTwo::decline));
        QTRY_COMPARE(f.module.navigator().depth(), 3);
        QCOMPARE(f.module.navigator().stack().last(), Routes::screen(Screen::Id::EKycStepThree));
        QVERIFY(f.visible(StepTwo::decline));
    }

    void feeScheduleShowsFourRowsAtEveryOpening()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        for (int opening = 1; opening <= 2; ++opening) {
            f.quick.click(f.item(StepTwo::feeDetail));
            QTRY_VERIFY(f.visible(FeeModal::table));
            QVERIFY(f.item(feeRow(3)));
            QVERIFY(!f.item(feeRow(4)));
            QCOMPARE(f.item(feeRow(0))->property("color").value<QColor>(), QColor(Qt::white));
            QCOMPARE(f.item(feeRow(1))->property("color").value<QColor>(), QColor(0xF2, 0xF4, 0xF5));
            QCOMPARE(f.item(feeRow(2))->property("color").value<QColor>(), QColor(Qt::white));
            QCOMPARE(f.item(feeRow(3))->property("color").value<QColor>(), QColor(0xF2, 0xF4, 0xF5));
            QCOMPARE(f.text(feeRow(1, FeeModal::feeOrigional)), QStringLiteral("2.2 triệu-110 triệu"));
            QVERIFY(f.item(feeRow(1, FeeModal::feeOrigional))->property("font").value<QFont>().strikeOut());
            QCOMPARE(f.text(feeRow(2, FeeModal::example)),
                     QStringLiteral("Miễn phí số ngày sinh\n12121996, 2828282,\n666555666"));

            // The close icon stands out from the dimmed screen: a light disc under it.
            const QImage shown = f.quick.grab();
            QQuickItem *icon = f.item(FeeModal::closeIcon);
            const QPoint disc = icon->mapToScene(QPointF(3, icon->height() / 2)).toPoint();
            const QPoint dimmed = icon->mapToScene(QPointF(-12, -12)).toPoint();
            QVERIFY(qGray(shown.pixel(disc)) > 200);
            QVERIFY(qGray(shown.pixel(dimmed)) < 60);

            // The dimmed screen around the table does not close it.
            QTest::mouseClick(&f.quick.window(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
            QVERIFY(f.visible(FeeModal::table));
            f.quick.click(f.item(FeeModal::close));
            QTRY_VERIFY(!f.item(FeeModal::table) || !f.visible(FeeModal::table));
        }
        QCOMPARE(f.module.feeDetailModalNotifier().lstFeeDetailModel().size(), 4);
        QCOMPARE(f.module.navigator().depth(), 2);
    }

    void backArrowClosesTheScreenAndKeepsTheChoice()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        f.searchFiveAndEight();
        f.quick.click(f.item(in(StepTwo::indicator, Kit::indicatorBack)));
        QCOMPARE(f.module.navigator().depth(), 1);
        QCOMPARE(f.stepTwo().accountList().size(), 3);

        // Coming back shows what the holder kept.
        QVERIFY(f.open());
        QCOMPARE(f.text(tail), QStringLiteral("68"));
        QTRY_COMPARE(f.text(row(0, StepTwo::accountNumber)), QStringLiteral("68686"));
    }
};

QTEST_MAIN(StepTwoScreenTest)
#include "tst_step_two_screen.moc"
