#include "step_four_fixture.h"

#include <QJsonObject>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>

using namespace ekyc;

using namespace std::chrono_literals;

using namespace StepFourAnswers;

using StepFourTest::Fixture;
using StepFourTest::writeField;

class StepFourNotifierTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Of the two 4.2 loads, the retry asks again only for the one that failed.
    void aFailed42LoadIsRetriedAlone_data()
    {
        QTest::addColumn<QByteArray>("failing");
        QTest::addRow("the lead") << lead42Path;
        QTest::addRow("the card list") << cardsPath;
    }

    void aFailed42LoadIsRetriedAlone()
    {
        QFETCH(QByteArray, failing);
        Fixture f;
        const QByteArray other = failing == cardsPath ? lead42Path : cardsPath;
        const auto answerFor = [](const QByteArray &path) {
            return path == cardsPath ? cards({"A", "B"}) : answer(lead42Data());
        };
        // The two loads run side by side: the one that succeeds is served whenever it asks.
        f.server.serve("GET", other, {200, answerFor(other)});
        f.server.serve("GET", placesPath, {200, places("Hà Nội")});
        f.server.serve("GET", branchPlacesPath, {200, places("Hà Nội (chi nhánh)")});
        f.server.expect("GET", failing, {500, "{}"});
        f.notifier.enterFourPointTwo();
        QTRY_VERIFY(f.notifier.fourPointTwoLoadFailed());
        QTRY_VERIFY(!f.notifier.isLoadingListCards());
        if (failing == cardsPath)
            QTRY_VERIFY(f.notifier.isLoadedLeadInfo42());

        f.server.expect("GET", failing, {200, answerFor(failing)});
        f.notifier.retryFourPointTwo();
        f.notifier.retryFourPointTwo();
        QVERIFY(!f.notifier.fourPointTwoLoadFailed());
        QTRY_VERIFY(f.notifier.isLoadedLeadInfo42() && !f.notifier.isLoadingListCards() &&
                    f.notifier.cards().listCards().size() == 2);
        const auto asked = [&](const QByteArray &path) {
            return std::count_if(f.server.requests().cbegin(), f.server.requests().cend(),
                                 [&](const RecordedRequest &request) { return request.target == path; });
        };
        QCOMPARE(asked(failing), 2);
        QCOMPARE(asked(other), 1);
        QCOMPARE(f.notifier.fourPointTwo().fourPointTwoRequestModel()->cardRegister, "A");
        QVERIFY(!f.notifier.fourPointTwoLoadFailed());
    }

    // Every way a submission or the final OTP request can end leaves its busy flag cleared.
    void busyFlagsEndWithTheRequest_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("ending"); // 0 refused, 1 HTTP 500, 2 transport failure
        for (const char *operation : {"4.1", "4.2", "final OTP"}) {
            QTest::addRow("%s refused", operation) << operation << 0;
            QTest::addRow("%s 500", operation) << operation << 1;
            QTest::addRow("%s unreachable", operation) << operation << 2;
        }
    }

    void busyFlagsEndWithTheRequest()
    {
        QFETCH(QString, operation);
        QFETCH(int, ending);
        Fixture f;
        const std::map<QString, std::pair<QByteArray, std::function<QCoro::Task<>()>>> operations{
            {"4.1", {fourPointOnePath, [&] { return f.notifier.fourPointOne().submitFourPointOne(); }}},
            {"4.2", {fourPointTwoPath, [&] { return f.notifier.fourPointTwo().submitFourPointTwo(); }}},
            {"final OTP", {registerOtpPath, [&] { return f.notifier.finalStep().registerOTPFinalStep(); }}}};
        const auto &[path, run] = operations.at(operation);
        if (operation == "4.1")
            f.load41();
        else
            f.fillFourPointTwo();
        bool busySeen = false;
        const auto seeBusy = [&] {
            busySeen = busySeen || f.notifier.isLoading() || f.notifier.isLoadingRegisterOTP();
        };
        QObject::connect(&f.notifier.fourPointOne(), &FourPointOneForm::busyChanged, seeBusy);
        QObject::connect(&f.notifier.fourPointTwo(), &FourPointTwoForm::busyChanged, seeBusy);
        QObject::connect(&f.notifier.finalStep(), &FinalStep::busyChanged, seeBusy);
        if (ending == 2)
            f.breakTransport();
        else
            f.server.expect("POST", path, ending == 0 ? ScriptedAnswer{200, refused} : ScriptedAnswer{500, "{}"});
        awaitTask(run());
        QVERIFY(busySeen);
        QVERIFY(!f.notifier.isLoading());
        QVERIFY(!f.notifier.isLoadingRegisterOTP());
        QVERIFY(f.navigator.steps.isEmpty());
        QCOMPARE(f.server.pendingAnswers(), 0);
    }

    void finalOtpOpensTheOtpScreen()
    {
        Fixture f;
        f.server.expect("POST", registerOtpPath, {200, accepted});
        awaitTask(f.notifier.finalStep().registerOTPFinalStep());
        QVERIFY(f.server.requests().at(0).body.isEmpty());
        QCOMPARE(f.navigator.steps,
                 (QList<RecordingNavigator::Step>{
                     {RecordingNavigator::Move::Open, Routes::otp(OtpType::StepFour, QStringLiteral("LEAD-01"))}}));
        QVERIFY(!f.notifier.isLoadingRegisterOTP());
    }
};

QTEST_GUILESS_MAIN(StepFourNotifierTest)
#include "tst_step_four_notifier.moc"
