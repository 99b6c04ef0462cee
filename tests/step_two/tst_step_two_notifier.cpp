#include "apis/step_one_api.h"
#include "apis/step_two_api.h"
#include "shell/routes.h"
#include "special_account_answers.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_two/account_list/account_list_rows.h"
#include "step_two/ekyc_step_two_notifier.h"
#include "support/api_test_support.h"
#include "support/await_task.h"
#include "support/recording_shell.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>
#include <map>

using namespace ekyc;

namespace {

using namespace SpecialAccountAnswers;

const QString phoneType = QStringLiteral("SPECIAL_NUMBER_TYPE_PHONE_NUMBER");
const QString tailType = QStringLiteral("SPECIAL_NUMBER_TYPE_TAIL_NUMBER");

const QJsonObject fiveAndEight{
    {QStringLiteral("vip5"), QJsonArray{offer("68686", "5000000", "10000000"), offer("86868", "0", "10000000")}},
    {QStringLiteral("vip8"), QJsonArray{offer("12345678", "1500000", "3000000")}}};

// What the holder held at the moment the next screen was opened.
struct Snapshot {
    QString specialNumberType;
    QString tailNumber;
    int selectedTailNumberType;
    qsizetype accounts;
    qsizetype groups;
    int groupIndex;
    bool busy;
    QString lastStep;
    qsizetype ranges;
    // What the screen last drew from: the way and the number of offers at the last notification.
    QString drawnType;
    qsizetype drawnAccounts;
};

class SnapshotNavigator final : public Navigator {
public:
    void open(const Route &route) override
    {
        opened.append(route);
        if (onOpen)
            onOpen();
    }
    void replace(const Route &) override { QFAIL("step two never replaces itself"); }
    void close() override { QFAIL("step two never closes itself"); }
    void closeToFirst() override {}
    void closeModule() override {}

    QList<Route> opened;
    std::function<void()> onOpen;
};

// The step-two holder on a real transport that talks to a scripted loopback service.
struct Fixture : ApiFixture {
    Fixture()
    {
        stepOne.setPhoneNumber(QStringLiteral("0912345678"));
        notifier.initTailNumberTypeDropDownButtonList();
        navigator.onOpen = [this] {
            snapshot = {notifier.specialNumberType(),
                        notifier.tailNumber(),
                        notifier.selectedTailNumberType(),
                        notifier.accountList().size(),
                        notifier.selectButtonModels().size(),
                        notifier.selectedEKycStepTwoSelectButtonIndex(),
                        notifier.isLoading() || notifier.isLoadingUnselectedAccount() ||
                            !notifier.selectingAccountNumber().isEmpty(),
                        notifier.lastStep(),
                        notifier.tailNumberTypes().size(),
                        drawnType,
                        drawnAccounts};
        };
        QObject::connect(&notifier, &ChangeNotifier::changed, [this] {
            drawnType = notifier.specialNumberType();
            drawnAccounts = notifier.accountList().size();
        });
        changed.clear();
    }

    // Searches the tail `tail` in range `range` against `answer`.
    void searchWith(const QByteArray &answer, const QString &tail = QStringLiteral("68"), int range = 0)
    {
        server.expect("POST", searchPath, {200, answer});
        notifier.setSpecialNumberType(tailType);
        notifier.setTailNumber(tail);
        notifier.setSelectedTailNumberType(range);
        awaitTask(notifier.searchSpecialAccount());
    }

    QJsonObject body(qsizetype request = 0) const
    {
        return QJsonDocument::fromJson(server.requests().at(request).body).object();
    }

    StepOneApi stepOneApi{api, settings};
    StepTwoApi stepTwoApi{api};
    RecordingNavigator stepOneNavigator;
    RecordingDialogs dialogs;
    EKycStepOneNotifier stepOne{{stepOneApi, store, stepOneNavigator, dialogs, toasts}};
    SnapshotNavigator navigator;
    EKycStepTwoNotifier notifier{{stepTwoApi, stepOne, navigator}};
    QSignalSpy changed{&notifier, &ChangeNotifier::changed};
    std::optional<Snapshot> snapshot;
    QString drawnType;
    qsizetype drawnAccounts = 0;
};

} // namespace

class StepTwoNotifierTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void setters_data()
    {
        QTest::addColumn<QString>("setter");
        QTest::addColumn<bool>("notifies");
        for (const char *setter :
             {"setLastStep", "setSpecialNumberType", "setIsLoading", "setSelectedTailNumberType",
              "setIsLoadingUnselectedAccount", "setSelectedEKycStepTwoSelectButtonIndex", "setSelectingAccountNumber"})
            QTest::newRow(setter) << setter << true;
        QTest::newRow("setTailNumber") << "setTailNumber" << false;
        QTest::newRow("initTailNumberTypeDropDownButtonList") << "initTailNumberTypeDropDownButtonList" << false;
    }

    void setters()
    {
        QFETCH(QString, setter);
        QFETCH(bool, notifies);
        Fixture f;
        EKycStepTwoNotifier &n = f.notifier;
        const std::map<QString, std::function<void()>> calls{
            {"setLastStep", [&] { n.setLastStep("2"); }},
            {"setSpecialNumberType", [&] { n.setSpecialNumberType(tailType); }},
            {"setTailNumber", [&] { n.setTailNumber("686"); }},
            {"setIsLoading", [&] { n.setIsLoading(true); }},
            {"setSelectedTailNumberType", [&] { n.setSelectedTailNumberType(2); }},
            {"setIsLoadingUnselectedAccount", [&] { n.setIsLoadingUnselectedAccount(true); }},
            {"setSelectedEKycStepTwoSelectButtonIndex", [&] { n.setSelectedEKycStepTwoSelectButtonIndex(1); }},
            {"setSelectingAccountNumber", [&] { n.setSelectingAccountNumber("68686"); }},
            {"initTailNumberTypeDropDownButtonList", [&] { n.initTailNumberTypeDropDownButtonList(); }},
        };
        calls.at(setter)();
        QCOMPARE(f.changed.count(), notifies ? 1 : 0);
    }

    void lengthRanges()
    {
        Fixture f;
        QCOMPARE(f.notifier.tailNumberTypes(),
                 (QList<EKycDropDownButtonModel>{{0, QStringLiteral("3 đến 6 số"), QStringLiteral("3-6")},
                                                 {1, QStringLiteral("7 đến 9 số"), QStringLiteral("7-9")},
                                                 {2, QStringLiteral("10 đến 12 số"), QStringLiteral("10-12")},
                                                 {3, QStringLiteral("13 đến 15 số"), QStringLiteral("13-15")}}));
        // Replaced, not appended to, on every opening of the screen.
        f.notifier.initTailNumberTypeDropDownButtonList();
        QCOMPARE(f.notifier.tailNumberTypes().size(), 4);
    }

    void tailLengthChoosesTheRange_data()
    {
        QTest::addColumn<QString>("tail");
        QTest::addColumn<int>("range");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("2") << "68" << 0;
        QTest::newRow("3") << "686" << 0;
        QTest::newRow("6") << "686868" << 0;
        QTest::newRow("7") << "6868686" << 1;
        QTest::newRow("9") << "686868686" << 1;
        QTest::newRow("10") << "6868686868" << 2;
        QTest::newRow("12") << "686868686868" << 2;
        QTest::newRow("13") << "6868686868686" << 3;
        QTest::newRow("15") << "686868686868686" << 3;
    }

    void tailLengthChoosesTheRange()
    {
        QFETCH(QString, tail);
        QFETCH(int, range);
        Fixture f;
        f.notifier.setSelectedTailNumberType(3);
        f.changed.clear();
        f.notifier.onTailNumberChanged(tail);
        QCOMPARE(f.notifier.tailNumber(), tail);
        QCOMPARE(f.notifier.selectedTailNumberType(), range);
        QCOMPARE(f.changed.count(), 1);
    }

    void searchSendsTheRangeAndTheTailAsTyped()
    {
        Fixture f;
        f.searchWith(envelope("SUCCESS"), QStringLiteral("68"), 2);
        QCOMPARE(f.server.requests().size(), 1);
        QCOMPARE(f.server.requests().first().target, searchPath);
        QCOMPARE(f.body(), (QJsonObject{{"range", "10-12"}, {"suffix", "68"}, {"isPhone", false}}));
    }

    void phoneWayConfirmsThePhoneNumber()
    {
        Fixture f;
        f.server.expect("POST", selectPath, {200, envelope("SUCCESS")});
        QList<bool> busy;
        connect(&f.notifier, &ChangeNotifier::changed, [&] { busy << f.notifier.isLoading(); });
        awaitTask(f.notifier.searchSpecialAccount());

        QCOMPARE(f.server.requests().size(), 1);
        QCOMPARE(f.server.requests().first().target, selectPath);
        QCOMPARE(f.body(), (QJsonObject{{"accountNumber", "0912345678"}, {"isPhone", true}}));
        QCOMPARE(f.navigator.opened, QList<Route>{Routes::screen(Screen::Id::EKycStepThree)});
        QCOMPARE(busy.first(), true);
        QVERIFY(!f.notifier.isLoading());
    }

    void searchResultIsGroupedByLength_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<EKycStepTwoSelectButtonModel>>("groups");
        QTest::addColumn<QList<EKycAccountListModel>>("accounts");
        QTest::addColumn<int>("groupIndex"); // the holder showed group 1 before the search
        QTest::addColumn<int>("shownLength");

        QTest::newRow("five and eight")
            << envelope("SUCCESS", fiveAndEight)
            << QList<EKycStepTwoSelectButtonModel>{{0, QStringLiteral("TK 5 ký tự"), QStringLiteral("5")},
                                                   {1, QStringLiteral("TK 8 ký tự"), QStringLiteral("8")}}
            << QList<EKycAccountListModel>{{"68686", "5000000", "10000000", 5},
                                           {"86868", "0", "10000000", 5},
                                           {"12345678", "1500000", "3000000", 8}}
            << 0 << 5;
        QTest::newRow("the shortest group covers four digits too")
            << envelope("SUCCESS", {{"vip12", QJsonArray{offer("686868686868", "0", "0")}},
                                    {"vip3", QJsonArray{offer("686", "50000000", "50000000")}}})
            << QList<EKycStepTwoSelectButtonModel>{{0, QStringLiteral("TK 3 - 4 ký tự"), QStringLiteral("3")},
                                                   {1, QStringLiteral("TK 12 ký tự"), QStringLiteral("12")}}
            << QList<EKycAccountListModel>{{"686", "50000000", "50000000", 3}, {"686868686868", "0", "0", 12}} << 0
            << 3;
        QTest::newRow("nothing found keeps the group index")
            << envelope("SUCCESS") << QList<EKycStepTwoSelectButtonModel>{} << QList<EKycAccountListModel>{} << 1 << 0;
        QTest::newRow("refused") << envelope("FAIL", fiveAndEight) << QList<EKycStepTwoSelectButtonModel>{}
                                 << QList<EKycAccountListModel>{} << 1 << 0;
    }

    void searchResultIsGroupedByLength()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QList<EKycStepTwoSelectButtonModel>, groups);
        QFETCH(QList<EKycAccountListModel>, accounts);
        QFETCH(int, groupIndex);
        QFETCH(int, shownLength);
        Fixture f;
        f.notifier.setSelectedEKycStepTwoSelectButtonIndex(1);
        f.searchWith(answer);
        QCOMPARE(f.notifier.selectButtonModels(), groups);
        QCOMPARE(f.notifier.accountList(), accounts);
        QCOMPARE(f.notifier.selectedEKycStepTwoSelectButtonIndex(), groupIndex);
        QCOMPARE(f.notifier.getCurrentSelectedAccountLength(), shownLength);
        QVERIFY(!f.notifier.isLoading());
        QVERIFY(f.navigator.opened.isEmpty());
    }

    void aNewSearchForgetsTheLastResult()
    {
        Fixture f;
        f.searchWith(envelope("SUCCESS", fiveAndEight));
        // While the new search runs, the old numbers and groups are gone from the screen.
        std::optional<std::pair<qsizetype, qsizetype>> shownWhileSearching;
        connect(&f.server, &RecordingServer::requestRecorded, [&] {
            shownWhileSearching = {f.notifier.accountList().size(), f.notifier.selectButtonModels().size()};
        });
        f.searchWith(envelope("SUCCESS", {{"vip4", QJsonArray{offer("6868", "0", "0")}}}));
        QCOMPARE(shownWhileSearching, (std::pair<qsizetype, qsizetype>{0, 0}));
        QCOMPARE(f.notifier.accountList().size(), 1);
        QCOMPARE(f.notifier.getCurrentSelectedAccountLength(), 4);
    }

    void accountRows_data()
    {
        QTest::addColumn<int>("shownLength");
        QTest::addColumn<QString>("selecting");
        QTest::addColumn<QList<AccountListRow>>("rows");
        const EKycAccountListModel paid{"68686", "5000000", "10000000", 5};
        const EKycAccountListModel free{"86868", "0", "1100000", 5};
        QTest::newRow("group five") << 5 << ""
                                    << QList<AccountListRow>{{paid, "5 000 000 VND", "10 000 000 VND", true, false},
                                                             {free, "Miễn phí", "1 100 000 VND", true, false}};
        QTest::newRow("group eight") << 8 << ""
                                     << QList<AccountListRow>{
                                            {{"12345678", "1500000.5", "", 8}, "1 500 001 VND", "", true, false}};
        QTest::newRow("no group") << 0 << "" << QList<AccountListRow>{};
        QTest::newRow("one being reserved")
            << 5 << "86868"
            << QList<AccountListRow>{{paid, "5 000 000 VND", "10 000 000 VND", false, false},
                                     {free, "Miễn phí", "1 100 000 VND", false, true}};
    }

    void accountRows()
    {
        QFETCH(int, shownLength);
        QFETCH(QString, selecting);
        QFETCH(QList<AccountListRow>, rows);
        const QList<EKycAccountListModel> accounts{
            {"68686", "5000000", "10000000", 5}, {"12345678", "1500000.5", "", 8}, {"86868", "0", "1100000", 5}};
        QCOMPARE(accountListRows(accounts, shownLength, selecting), rows);
    }

    void confirmedChoiceClearsTheStepAndMovesOn_data()
    {
        QTest::addColumn<QString>("lastStep");
        QTest::addColumn<QList<Route>>("opened");
        QTest::newRow("new application") << "" << QList<Route>{Routes::screen(Screen::Id::EKycStepThree)};
        QTest::newRow("step one done") << "1" << QList<Route>{Routes::stepTwo(QString())};
        QTest::newRow("documents done") << "3-3" << QList<Route>{Routes::screen(Screen::Id::EKycStepFourPointOne)};
        QTest::newRow("unknown code stays") << "3-4" << QList<Route>{};
    }

    void confirmedChoiceClearsTheStepAndMovesOn()
    {
        QFETCH(QString, lastStep);
        QFETCH(QList<Route>, opened);
        Fixture f;
        f.notifier.setLastStep(lastStep);
        f.searchWith(envelope("SUCCESS", fiveAndEight), QStringLiteral("6868686"), 1);
        f.notifier.setSelectedEKycStepTwoSelectButtonIndex(1);

        f.server.expect("POST", selectPath, {200, envelope("SUCCESS")});
        awaitTask(f.notifier.selectSpecialAccount(f.notifier.accountList().at(2)));
        QCOMPARE(f.body(1), (QJsonObject{{"accountNumber", "12345678"}, {"isPhone", false}}));
        QCOMPARE(f.navigator.opened, opened);

        // Whether a screen opened or not, the step was fresh again, apart from the resume step
        // and the ranges.
        if (f.snapshot) {
            QCOMPARE(f.snapshot->specialNumberType, phoneType);
            QCOMPARE(f.snapshot->tailNumber, QString());
            QCOMPARE(f.snapshot->selectedTailNumberType, 0);
            QCOMPARE(f.snapshot->accounts, 0);
            QCOMPARE(f.snapshot->groups, 0);
            QCOMPARE(f.snapshot->groupIndex, 0);
            QVERIFY(!f.snapshot->busy);
            QCOMPARE(f.snapshot->lastStep, lastStep);
            QCOMPARE(f.snapshot->ranges, 4);
            // ...and the step underneath had been told, so it is drawn fresh on the way back.
            QCOMPARE(f.snapshot->drawnType, phoneType);
            QCOMPARE(f.snapshot->drawnAccounts, 0);
        }
        QCOMPARE(f.drawnType, phoneType);
        QCOMPARE(f.drawnAccounts, 0);
        QCOMPARE(f.notifier.specialNumberType(), phoneType);
        QVERIFY(f.notifier.accountList().isEmpty());
        QVERIFY(f.notifier.selectButtonModels().isEmpty());
        QCOMPARE(f.notifier.selectedEKycStepTwoSelectButtonIndex(), 0);
        QCOMPARE(f.notifier.lastStep(), lastStep);
        QVERIFY(f.notifier.selectingAccountNumber().isEmpty());
    }

    void aListedNumberIsReservedAsSpecial_data()
    {
        QTest::addColumn<QString>("markedWay");
        QTest::newRow("tail way marked") << tailType;
        QTest::newRow("phone way marked after the search") << phoneType;
    }

    void aListedNumberIsReservedAsSpecial()
    {
        QFETCH(QString, markedWay);
        Fixture f;
        f.searchWith(envelope("SUCCESS", fiveAndEight));
        f.notifier.setSpecialNumberType(markedWay);
        f.server.expect("POST", selectPath, {200, envelope("SUCCESS")});
        awaitTask(f.notifier.selectSpecialAccount(f.notifier.accountList().first()));
        QCOMPARE(f.body(1), (QJsonObject{{"accountNumber", "68686"}, {"isPhone", false}}));
    }

    void refusedReservationStays()
    {
        Fixture f;
        f.searchWith(envelope("SUCCESS", fiveAndEight));
        QStringList selecting;
        connect(&f.notifier, &ChangeNotifier::changed, [&] { selecting << f.notifier.selectingAccountNumber(); });
        f.server.expect("POST", selectPath, {200, envelope("FAIL")});
        awaitTask(f.notifier.selectSpecialAccount(f.notifier.accountList().first()));
        QCOMPARE(selecting, (QStringList{QStringLiteral("68686"), QString()}));
        QVERIFY(f.navigator.opened.isEmpty());
        QCOMPARE(f.notifier.accountList().size(), 3);
    }

    void declining_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<Route>>("opened");
        // The decline flag at each redraw; an accepted decline also redraws the cleared step.
        QTest::addColumn<QList<bool>>("busyAtRedraws");
        QTest::newRow("accepted") << envelope("SUCCESS") << QList<Route>{Routes::screen(Screen::Id::EKycStepThree)}
                                  << QList<bool>{true, false, false};
        QTest::newRow("refused") << envelope("FAIL") << QList<Route>{} << QList<bool>{true, false};
    }

    void declining()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QList<Route>, opened);
        QFETCH(QList<bool>, busyAtRedraws);
        Fixture f;
        f.server.expect("POST", unSelectPath, {200, answer});
        QList<bool> busy;
        connect(&f.notifier, &ChangeNotifier::changed, [&] { busy << f.notifier.isLoadingUnselectedAccount(); });
        awaitTask(f.notifier.uselectedSpecialAccount());
        QCOMPARE(f.server.requests().first().body, QByteArray());
        QCOMPARE(busy, busyAtRedraws);
        QCOMPARE(f.navigator.opened, opened);
    }

    // Each busy flag guards its controls; a request that fails must not leave them dead.
    void failedRequestsEndTheirBusyFlag_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("statusCode");
        for (const char *operation : {"phone", "search", "reserve", "decline"}) {
            QTest::addRow("%s, server error", operation) << operation << 500;
            QTest::addRow("%s, not JSON", operation) << operation << 200;
        }
    }

    void failedRequestsEndTheirBusyFlag()
    {
        QFETCH(QString, operation);
        QFETCH(int, statusCode);
        Fixture f;
        const QByteArray body = statusCode == 200 ? QByteArray("<html/>") : envelope("FAIL");
        const QByteArray path = operation == u"search"    ? searchPath
                                : operation == u"decline" ? unSelectPath
                                                          : selectPath;
        f.server.expect("POST", path, {statusCode, body});
        bool wasBusy = false;
        const auto busy = [&] {
            return f.notifier.isLoading() || f.notifier.isLoadingUnselectedAccount() ||
                   !f.notifier.selectingAccountNumber().isEmpty();
        };
        connect(&f.notifier, &ChangeNotifier::changed, [&] { wasBusy = wasBusy || busy(); });

        if (operation == u"phone") {
            awaitTask(f.notifier.searchSpecialAccount());
        } else if (operation == u"search") {
            f.notifier.setSpecialNumberType(tailType);
            awaitTask(f.notifier.searchSpecialAccount());
        } else if (operation == u"reserve") {
            awaitTask(f.notifier.selectSpecialAccount({"68686", "0", "0", 5}));
        } else {
            awaitTask(f.notifier.uselectedSpecialAccount());
        }
        QVERIFY(wasBusy);
        QVERIFY(!busy());
        QVERIFY(f.navigator.opened.isEmpty());
    }
};

QTEST_GUILESS_MAIN(StepTwoNotifierTest)
#include "tst_step_two_notifier.moc"
