#include "shell/ekyc_module.h"
#include "shell/key_value_store.h"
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

namespace {

using namespace SpecialAccountAnswers;

const QUrl screenUrl(QStringLiteral("qrc:/EKyc/step_two/EKycStepTwo.qml"));
const QString tail = QStringLiteral("stepTwo.tailNumber/EKycEditText.input");
const QString range = QStringLiteral("stepTwo.rangeChoice/EKycDropDownButton.box");
const QString submitCaption = QStringLiteral("stepTwo.submit/EKycButtonAction.caption");
const QString submit = QStringLiteral("stepTwo.submit/EKycButtonAction.button");

QString row(int n, const QString &part)
{
    return QStringLiteral("stepTwo.accounts/EKycAccountList.row%1/EKycAccountList.%2").arg(n).arg(part);
}

QString group(int id)
{
    return QStringLiteral("stepTwo.groups/EKycStepTwoSelectButtons.group%1").arg(id);
}

QString feeRow(int n, const QString &part = {})
{
    const QString path = QStringLiteral("FeeDetailModal.row%1").arg(n);
    return part.isEmpty() ? path : path + QStringLiteral("/FeeDetailModal.") + part;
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

    // Searches `digits` against the five-and-eight answer.
    void searchFiveAndEight(const QString &digits = QStringLiteral("68"))
    {
        server.expect("POST", searchPath, {200, envelope(QStringLiteral("SUCCESS"), fiveAndEight)});
        typeTail(digits);
        quick.click(item(submit));
        QTRY_VERIFY(!stepTwo().isLoading() && !stepTwo().accountList().isEmpty());
    }

    RecordingServer server;
    MemoryKeyValueStore store;
    RecordingHostChannel host;
    EKycModule module;
    // Tall enough to show the table below the search without scrolling.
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
        QVERIFY(!f.visible(QStringLiteral("stepTwo.range")));
        QVERIFY(f.item(QStringLiteral("stepTwo.phoneWay"))->property("isSelected").toBool());
        QCOMPARE(f.text(QStringLiteral("stepTwo.phoneNumber/EKycEditText.input")), QStringLiteral("0912345678"));

        f.quick.click(f.item(tail));
        QTRY_VERIFY(f.visible(QStringLiteral("stepTwo.range")));
        QVERIFY(f.item(QStringLiteral("stepTwo.tailWay"))->property("isSelected").toBool());
        QVERIFY(!f.item(QStringLiteral("stepTwo.phoneWay"))->property("isSelected").toBool());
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
        QVERIFY(!f.visible(QStringLiteral("stepTwo.accounts")));
        QVERIFY(!f.item(group(0)));

        f.searchFiveAndEight();
        const QJsonObject body = QJsonDocument::fromJson(f.server.requests().first().body).object();
        QCOMPARE(body, (QJsonObject{{"range", "3-6"}, {"suffix", "68"}, {"isPhone", false}}));
        QTRY_VERIFY(f.visible(QStringLiteral("stepTwo.accounts")));
        QVERIFY(f.item(group(0) + QStringLiteral("/EKycStepTwoSelectButtonAction.button")));
        QCOMPARE(f.text(group(0) + QStringLiteral("/EKycStepTwoSelectButtonAction.button")),
                 QStringLiteral("TK 5 ký tự"));
        QCOMPARE(f.text(group(1) + QStringLiteral("/EKycStepTwoSelectButtonActionNoBg.button")),
                 QStringLiteral("TK 8 ký tự"));
        QCOMPARE(f.text(row(0, "number")), QStringLiteral("68686"));
        QCOMPARE(f.text(row(0, "fee")), QStringLiteral("5 000 000 VND"));
        QCOMPARE(f.text(row(1, "number")), QStringLiteral("86868"));
        QCOMPARE(f.text(row(1, "fee")), QStringLiteral("Miễn phí"));
        QCOMPARE(f.text(row(1, "feeOrigional")), QStringLiteral("1 100 000 VND"));
        QVERIFY(f.item(row(1, "feeOrigional"))->property("font").value<QFont>().strikeOut());
        QVERIFY(!f.item(row(2, "number")));

        f.quick.click(f.item(group(1)));
        QTRY_COMPARE(f.text(row(0, "number")), QStringLiteral("12345678"));
        QVERIFY(!f.item(row(1, "number")));
        QVERIFY(f.item(group(1) + QStringLiteral("/EKycStepTwoSelectButtonAction.button")));
        QVERIFY(f.item(group(0) + QStringLiteral("/EKycStepTwoSelectButtonActionNoBg.button")));
    }

    void aRunningReservationHoldsEveryChoice()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        f.searchFiveAndEight();

        f.stepTwo().setSelectingAccountNumber(QStringLiteral("86868"));
        QTRY_VERIFY(f.visible(row(1, "select/EKycAccountListButton.busy")));
        QVERIFY(!f.visible(row(1, "select/EKycAccountListButton.button")));
        QVERIFY(!f.item(row(0, "select"))->isEnabled());
        // Faded, and deaf: the scripted service expects no request.
        f.quick.click(f.item(row(0, "select")));
        QVERIFY(f.server.requests().size() == 1);
        QCOMPARE(f.stepTwo().selectingAccountNumber(), QStringLiteral("86868"));

        f.stepTwo().setSelectingAccountNumber(QString());
        QTRY_VERIFY(f.item(row(0, "select"))->isEnabled());
        QVERIFY(f.visible(row(1, "select/EKycAccountListButton.button")));
    }

    void choosingANumberReservesIt()
    {
        ScreenFixture f;
        QVERIFY(f.open(QStringLiteral("2")));
        f.searchFiveAndEight();
        f.server.expect("POST", selectPath, {200, envelope(QStringLiteral("FAIL"))});
        f.quick.click(f.item(row(0, "select")));
        QTRY_COMPARE(f.server.requests().size(), 2);
        const QJsonObject body = QJsonDocument::fromJson(f.server.requests().last().body).object();
        QCOMPARE(body, (QJsonObject{{"accountNumber", "68686"}, {"isPhone", false}}));
        // Refused: the customer stays with every "Chọn" active again.
        QTRY_VERIFY(f.stepTwo().selectingAccountNumber().isEmpty());
        QTRY_VERIFY(f.item(row(1, "select"))->isEnabled());
        QCOMPARE(f.module.navigator().depth(), 2);

        f.server.expect("POST", selectPath, {200, envelope(QStringLiteral("SUCCESS"))});
        f.quick.click(f.item(row(1, "select")));
        QTRY_COMPARE(f.module.navigator().depth(), 3);
        QCOMPARE(f.module.navigator().stack().last(), Routes::screen(Screen::Id::EKycStepThree));
    }

    void decliningSpecialNumbersMovesOn()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        // While the decline runs, a ring stands in for the link.
        f.stepTwo().setIsLoadingUnselectedAccount(true);
        QVERIFY(f.visible(QStringLiteral("stepTwo.declineBusy")));
        QVERIFY(!f.visible(QStringLiteral("stepTwo.decline")));
        f.stepTwo().setIsLoadingUnselectedAccount(false);
        QVERIFY(f.visible(QStringLiteral("stepTwo.decline")));

        f.server.expect("POST", unSelectPath, {200, envelope(QStringLiteral("SUCCESS"))});
        f.quick.click(f.item(QStringLiteral("stepTwo.decline")));
        QTRY_COMPARE(f.module.navigator().depth(), 3);
        QCOMPARE(f.module.navigator().stack().last(), Routes::screen(Screen::Id::EKycStepThree));
        QVERIFY(f.visible(QStringLiteral("stepTwo.decline")));
    }

    void feeScheduleShowsFourRowsAtEveryOpening()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        for (int opening = 1; opening <= 2; ++opening) {
            f.quick.click(f.item(QStringLiteral("stepTwo.feeDetail")));
            QTRY_VERIFY(f.visible(QStringLiteral("FeeDetailModal.table")));
            QVERIFY(f.item(feeRow(3)));
            QVERIFY(!f.item(feeRow(4)));
            QCOMPARE(f.item(feeRow(0))->property("color").value<QColor>(), QColor(Qt::white));
            QCOMPARE(f.item(feeRow(1))->property("color").value<QColor>(), QColor(0xF2, 0xF4, 0xF5));
            QCOMPARE(f.item(feeRow(2))->property("color").value<QColor>(), QColor(Qt::white));
            QCOMPARE(f.item(feeRow(3))->property("color").value<QColor>(), QColor(0xF2, 0xF4, 0xF5));
            QCOMPARE(f.text(feeRow(1, "feeOrigional")), QStringLiteral("2.2 triệu-110 triệu"));
            QVERIFY(f.item(feeRow(1, "feeOrigional"))->property("font").value<QFont>().strikeOut());
            QCOMPARE(f.text(feeRow(2, "example")),
                     QStringLiteral("Miễn phí số ngày sinh\n12121996, 2828282,\n666555666"));

            // The dimmed screen around the table does not close it.
            QTest::mouseClick(&f.quick.window(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
            QVERIFY(f.visible(QStringLiteral("FeeDetailModal.table")));
            f.quick.click(f.item(QStringLiteral("FeeDetailModal.close")));
            QTRY_VERIFY(!f.item(QStringLiteral("FeeDetailModal.table")) ||
                        !f.visible(QStringLiteral("FeeDetailModal.table")));
        }
        QCOMPARE(f.module.feeDetailModalNotifier().lstFeeDetailModel().size(), 4);
        QCOMPARE(f.module.navigator().depth(), 2);
    }

    void backArrowClosesTheScreenAndKeepsTheChoice()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        f.searchFiveAndEight();
        f.quick.click(f.item(QStringLiteral("stepTwo.indicator/EKycStepIndicator.back")));
        QCOMPARE(f.module.navigator().depth(), 1);
        QCOMPARE(f.stepTwo().accountList().size(), 3);

        // Coming back shows what the holder kept.
        QVERIFY(f.open());
        QCOMPARE(f.text(tail), QStringLiteral("68"));
        QTRY_COMPARE(f.text(row(0, "number")), QStringLiteral("68686"));
    }
};

QTEST_MAIN(StepTwoScreenTest)
#include "tst_step_two_screen.moc"
