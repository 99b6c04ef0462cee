// Special account numbers: search, reservation, release, and uniqueness under concurrent requests.
#include "sandbox_harness.h"

#include <QtTest>

#include <atomic>
#include <latch>
#include <thread>

using json = nlohmann::ordered_json;

namespace {
// A search only lists numbers. A number becomes held once it is posted to selectPath, and posting
// to unselectPath gives it up again.
constexpr const char *searchPath = "/user-api/lead-auth/private/api/search/special-account";
constexpr const char *unselectPath = "/user-api/lead-auth/private/api/un-selected/special-account";

// The index is padded with zeros to five digits, so phoneFor(7) is "0913000007". Keep it between 0
// and 99999: padding never cuts a longer number, so a bigger index would give an eleven-digit
// phone.
std::string phoneFor(int index)
{
    return "09130" + QString::number(index).rightJustified(5, '0').toStdString();
}
// Same padding as phoneFor, giving twelve digits: pidFor(7) is "012346000007". Tests pass the same
// index to both functions, so one index stands for one customer.
std::string pidFor(int index)
{
    return "0123460" + QString::number(index).rightJustified(5, '0').toStdString();
}

json selectBody(const std::string &number, bool isPhone)
{
    // Each inner list is a pair that starts with a string, so nlohmann::json builds an object here
    // and not an array.
    return {{"accountNumber", number}, {"isPhone", isPhone}};
}
} // namespace

// Qt Test pairs each test slot with the _data slot of the same name and runs it once per row.
// Every test builds its own SandboxHarness, so a number reserved in one test or row is not looked
// for in another.
class TestSandboxStepTwo : public QObject {
    Q_OBJECT

private slots:
    void searchGroupsOffersByLength_data();
    void searchGroupsOffersByLength();
    void pricesFollowTheFeeSchedule_data();
    void pricesFollowTheFeeSchedule();
    void searchRefusesBadInput_data();
    void searchRefusesBadInput();
    void reservationIsExclusiveUntilReleased();
    void selectionRules_data();
    void selectionRules();
    void concurrentReservationsOfOneNumberLetOneWin();
    void choiceSurvivesRestartAndDrivesResume();
};

void TestSandboxStepTwo::searchGroupsOffersByLength_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("suffix");
    // shortest and longest bound the lengths that must have offers, both ends included. The pair 0
    // and -1 is an empty interval, meaning that the search succeeds but every group is empty.
    QTest::addColumn<int>("shortest");
    QTest::addColumn<int>("longest");

    QTest::newRow("3 to 6 ending in 68") << "3-6"
                                         << "68" << 3 << 6;
    QTest::newRow("7 to 9, any tail") << "7-9"
                                      << "" << 7 << 9;
    QTest::newRow("10 to 12 ending in 2024") << "10-12"
                                             << "2024" << 10 << 12;
    // A seven-digit tail cannot fit in a number of three to six digits, so no length has an offer.
    QTest::newRow("tail longer than the range") << "3-6"
                                                << "1234567" << 0 << -1;
    QTest::newRow("13 to 15: no such numbers") << "13-15"
                                               << "9" << 0 << -1;
}

void TestSandboxStepTwo::searchGroupsOffersByLength()
{
    QFETCH(QString, range);
    QFETCH(QString, suffix);
    QFETCH(int, shortest);
    QFETCH(int, longest);

    SandboxHarness sandbox;
    const Session session = sandbox.signIn(phoneFor(1), pidFor(1));
    const Reply reply =
        sandbox.post(searchPath, {{"range", range.toStdString()}, {"suffix", suffix.toStdString()}, {"isPhone", false}},
                     session.token);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.envelopeStatus(), std::string("SUCCESS"));
    for (const char *key : {"status", "code", "message", "path", "requestId"}) {
        QVERIFY2(reply.body.at(key).is_string(), key);
    }
    // The groups must come in numeric order, vip3 up to vip12, with vip10 after vip9. An
    // alphabetical order would put vip10 first and fail at once, so the walk also checks the order
    // of the reply's members.
    int length = 3;
    for (const auto &group : reply.data().items()) {
        QCOMPARE(QString::fromStdString(group.key()), QString("vip%1").arg(length));
        const bool offered = length >= shortest && length <= longest;
        // Groups outside the asked range must be present but empty. For "7-9", vip7 to vip9 hold
        // offers while vip3 to vip6 and vip10 to vip12 hold none.
        QCOMPARE(!group.value().empty(), offered);
        for (const auto &item : group.value()) {
            const std::string account = item.at("account");
            QCOMPARE(static_cast<int>(account.size()), length);
            QVERIFY(QString::fromStdString(account).endsWith(suffix));
            QVERIFY(account.front() != '0');
            QVERIFY(item.at("onlineFeeAmount").is_string());
            QVERIFY(item.at("offlineFeeAmount").is_string());
            QVERIFY(item.at("vatAmount").is_number());
            // The fees travel as decimal strings while the VAT is a JSON number, so the fees are
            // parsed before they are compared. As text, "9" would sort above "10".
            QVERIFY(std::stoll(item.at("onlineFeeAmount").get<std::string>()) <=
                    std::stoll(item.at("offlineFeeAmount").get<std::string>()));
            if (length == 12) {
                QCOMPARE(item.at("onlineFeeAmount").get<std::string>(), std::string("0"));
            }
        }
        ++length;
    }
    // Ending at 13 proves that all ten groups were seen. An empty reply would skip the loop and
    // leave length at 3, which fails here.
    QCOMPARE(length, 13);
}

void TestSandboxStepTwo::pricesFollowTheFeeSchedule_data()
{
    // The bands of the module's fee schedule, in VND: what the customer pays online, and the branch
    // fee shown struck through.
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("range");
    QTest::addColumn<qlonglong>("onlineLowest");
    QTest::addColumn<qlonglong>("onlineHighest");
    QTest::addColumn<qlonglong>("offlineLowest");
    QTest::addColumn<qlonglong>("offlineHighest");

    // Adds one row per length, so a failure names the exact length. The three calls below give 4 +
    // 3 + 3 = 10 rows.
    const auto band = [](int from, int to, const char *range, qlonglong onlineLowest, qlonglong onlineHighest,
                         qlonglong offlineLowest, qlonglong offlineHighest) {
        for (int length = from; length <= to; ++length) {
            QTest::addRow("%d digits", length)
                << length << range << onlineLowest << onlineHighest << offlineLowest << offlineHighest;
        }
    };
    // Only this band has an online minimum above zero, so a free number of three to six digits
    // fails the test. In all three bands the highest online fee is 70% of the highest branch fee,
    // as in 385 to 550 million here.
    band(3, 6, "3-6", 38'500'000, 385'000'000, 55'000'000, 550'000'000);
    band(7, 9, "7-9", 0, 154'000'000, 11'000'000, 220'000'000);
    band(10, 12, "10-12", 0, 77'000'000, 2'200'000, 110'000'000);
}

void TestSandboxStepTwo::pricesFollowTheFeeSchedule()
{
    QFETCH(int, length);
    QFETCH(QString, range);
    QFETCH(qlonglong, onlineLowest);
    QFETCH(qlonglong, onlineHighest);
    QFETCH(qlonglong, offlineLowest);
    QFETCH(qlonglong, offlineHighest);

    SandboxHarness sandbox;
    const Session session = sandbox.signIn(phoneFor(7), pidFor(7));
    const std::string group = "vip" + std::to_string(length);
    // Counts the offers checked over all tails. Some searches rightly find nothing, such as the
    // tail "1996" for three-digit numbers, and their inner loop never runs; the count makes sure
    // that not all of them were empty.
    int checked = 0;
    // Tails that reach the dearest patterns (one digit repeated), plain numbers and birth dates.
    for (const char *suffix : {"", "68", "999", "1996", "6789"}) {
        const Reply reply = sandbox.post(
            searchPath, {{"range", range.toStdString()}, {"suffix", suffix}, {"isPhone", false}}, session.token);
        QCOMPARE(reply.envelopeStatus(), std::string("SUCCESS"));
        for (const auto &item : reply.data().at(group)) {
            const std::string account = item.at("account");
            const qlonglong online = std::stoll(item.at("onlineFeeAmount").get<std::string>());
            const qlonglong offline = std::stoll(item.at("offlineFeeAmount").get<std::string>());
            const QByteArray what = QByteArray::fromStdString(account + ": " + std::to_string(online) + " online, " +
                                                              std::to_string(offline) + " at the branch");
            QVERIFY2(online >= onlineLowest && online <= onlineHighest, what);
            QVERIFY2(offline >= offlineLowest && offline <= offlineHighest, what);
            QVERIFY2(online <= offline, what);
            // Both fees must be whole multiples of 100,000 VND: 38,500,000 passes as 385 times
            // that, while 38,550,000 would fail.
            QVERIFY2(online % 100'000 == 0 && offline % 100'000 == 0, what);
            ++checked;
        }
    }
    QVERIFY(checked > 0);

    // The reservation keeps the price the search showed.
    const Reply offers =
        sandbox.post(searchPath, {{"range", range.toStdString()}, {"suffix", "68"}, {"isPhone", false}}, session.token);
    // Needs at least one offer ending in 68 at this length, since at(0) throws on an empty group.
    const auto &offer = offers.data().at(group).at(0);
    const std::string number = offer.at("account");
    QCOMPARE(sandbox.post(selectPath, selectBody(number, false), session.token).envelopeStatus(),
             std::string("SUCCESS"));
    // Reads the stored reservation directly, and compares the fees as text, so even a change of
    // format would show. A failed check returns from the lambda only, which is enough to keep the
    // empty optional from being read.
    sandbox.server().repository().inTransaction([&](sandbox::Repository &repo) {
        const auto reservation = repo.reservation(number);
        QVERIFY(reservation.has_value());
        QCOMPARE(reservation->onlineFee, offer.at("onlineFeeAmount").get<std::string>());
        QCOMPARE(reservation->offlineFee, offer.at("offlineFeeAmount").get<std::string>());
    });
}

void TestSandboxStepTwo::searchRefusesBadInput_data()
{
    // The body is raw JSON text so that rows can leave a field out or give it the wrong type. A
    // well-formed request with an unacceptable value gets HTTP 200 with a FAIL envelope; a missing
    // or mistyped field gets 400.
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("httpStatus");

    QTest::newRow("unknown range") << R"({"range":"2-5","suffix":"1","isPhone":false})" << 200;
    QTest::newRow("tail with letters") << R"({"range":"3-6","suffix":"6a","isPhone":false})" << 200;
    QTest::newRow("tail with a wildcard") << R"({"range":"3-6","suffix":"%","isPhone":false})" << 200;
    QTest::newRow("missing isPhone") << R"({"range":"3-6","suffix":"1"})" << 400;
    QTest::newRow("range as a number") << R"({"range":36,"suffix":"1","isPhone":false})" << 400;
}

void TestSandboxStepTwo::searchRefusesBadInput()
{
    QFETCH(QString, body);
    QFETCH(int, httpStatus);
    SandboxHarness sandbox;
    const Session session = sandbox.signIn(phoneFor(2), pidFor(2));
    const Reply reply = sandbox.postRaw(searchPath, body.toStdString(), "application/json", session.token);
    QCOMPARE(reply.status, httpStatus);
    QCOMPARE(reply.envelopeStatus(), std::string("FAIL"));
    QVERIFY(!reply.message().empty());
}

void TestSandboxStepTwo::reservationIsExclusiveUntilReleased()
{
    SandboxHarness sandbox;
    const Session first = sandbox.signIn(phoneFor(3), pidFor(3));
    const Session second = sandbox.signIn(phoneFor(4), pidFor(4));
    const json search{{"range", "3-6"}, {"suffix", "868"}, {"isPhone", false}};
    // The search covers lengths 3 to 6, and vip5 picks a five-digit number ending in 868.
    // Searching alone reserves nothing, so the number is still free for the next step.
    const std::string number = sandbox.post(searchPath, search, first.token).data().at("vip5").at(0).at("account");

    const Reply reserved = sandbox.post(selectPath, selectBody(number, false), first.token);
    QCOMPARE(reserved.envelopeStatus(), std::string("SUCCESS"));
    QCOMPARE(reserved.data().at("accountNumber").get<std::string>(), number);
    // Reserving again is harmless for the holder, refused to anyone else, and hidden from their searches.
    QCOMPARE(sandbox.post(selectPath, selectBody(number, false), first.token).envelopeStatus(), std::string("SUCCESS"));
    // The refusal is told by the envelope's code, not by the HTTP status, which stays 200.
    const Reply refused = sandbox.post(selectPath, selectBody(number, false), second.token);
    QCOMPARE(refused.status, 200);
    QCOMPARE(refused.code(), std::string("ACC-01"));
    const Reply othersSearch = sandbox.post(searchPath, search, second.token);
    for (const auto &item : othersSearch.data().at("vip5")) {
        QVERIFY(item.at("account").get<std::string>() != number);
    }

    // The release names no number; the token alone tells whose reservation is given up. The second
    // customer, refused a moment ago, can then take it.
    QCOMPARE(sandbox.post(unselectPath, nullptr, first.token).envelopeStatus(), std::string("SUCCESS"));
    QCOMPARE(sandbox.post(selectPath, selectBody(number, false), second.token).envelopeStatus(),
             std::string("SUCCESS"));
    // Choosing another number gives up the one held before.
    QCOMPARE(sandbox.post(selectPath, selectBody("86868", false), second.token).envelopeStatus(),
             std::string("SUCCESS"));
    // The first customer can succeed here only if the second no longer holds the number, which
    // shows that choosing 86868 released it.
    QCOMPARE(sandbox.post(selectPath, selectBody(number, false), first.token).envelopeStatus(), std::string("SUCCESS"));
}

void TestSandboxStepTwo::selectionRules_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("isPhone");
    QTest::addColumn<QString>("code");

    // The customer's own phone number is accepted although it starts with 0, which a special
    // number may not do, as the "leading zero" row shows.
    QTest::newRow("own phone number") << QString::fromStdString(phoneFor(5)) << true << "00";
    // This has the form of a phone number but is not the one signed in with, phoneFor(5), which is
    // "0913000005".
    QTest::newRow("another phone number") << "0913099999" << true << "ACC-02";
    QTest::newRow("special number") << "99999" << false << "00";
    QTest::newRow("leading zero") << "01234" << false << "ACC-02";
    // The two length rows sit just outside the allowed 3 to 12 digits, with 2 digits here and 13
    // in the next row.
    QTest::newRow("too short") << "12" << false << "ACC-02";
    QTest::newRow("too long") << "1234567890123" << false << "ACC-02";
    QTest::newRow("not digits") << "12a45" << false << "ACC-02";
}

void TestSandboxStepTwo::selectionRules()
{
    QFETCH(QString, number);
    QFETCH(bool, isPhone);
    QFETCH(QString, code);
    SandboxHarness sandbox;
    // The index must stay 5 to match the "own phone number" row, which would otherwise be refused
    // as someone else's phone.
    const Session session = sandbox.signIn(phoneFor(5), pidFor(5));
    const Reply reply = sandbox.post(selectPath, selectBody(number.toStdString(), isPhone), session.token);
    QCOMPARE(reply.status, 200);
    QCOMPARE(QString::fromStdString(reply.code()), code);
    QCOMPARE(reply.envelopeStatus(), std::string(code == "00" ? "SUCCESS" : "FAIL"));
}

void TestSandboxStepTwo::concurrentReservationsOfOneNumberLetOneWin()
{
    SandboxHarness sandbox;
    constexpr int clients = 24;
    std::vector<std::string> tokens;
    // Everyone signs in before the threads start, so the race is between reservations alone.
    // Indices 100 to 123 give 24 different customers.
    for (int i = 0; i < clients; ++i) {
        tokens.push_back(sandbox.signIn(phoneFor(100 + i), pidFor(100 + i)).token);
    }
    for (const std::string number : {"777777", "123456789", "6868"}) {
        std::atomic<int> won = 0;
        std::atomic<int> lost = 0;
        // Holds each thread until all 24 have arrived, so the requests go out close together. The
        // count must equal the number of threads, or they would wait forever. A latch cannot be
        // reset, so each number gets a new one.
        std::latch start(clients);
        std::vector<std::thread> threads;
        for (const auto &token : tokens) {
            // The threads use this round's locals by reference, so they must be joined before the
            // loop body ends. They only count results; the checks run on the test's own thread
            // afterwards.
            threads.emplace_back([&, token] {
                start.arrive_and_wait();
                const Reply reply = sandbox.post(selectPath, selectBody(number, false), token);
                (reply.envelopeStatus() == "SUCCESS" ? won : lost) += 1;
                // Losing is valid only with ACC-01. Any other failure adds 1000 more, so lost can
                // no longer equal 23 and the test fails even if exactly one client won.
                if (reply.envelopeStatus() != "SUCCESS" && reply.code() != "ACC-01") {
                    qWarning("unexpected answer: %d %s %s", reply.status, reply.error.c_str(), reply.raw.c_str());
                    lost += 1000;
                }
            });
        }
        for (auto &thread : threads) {
            thread.join();
        }
        QCOMPARE(won.load(), 1);
        QCOMPARE(lost.load(), clients - 1);
        // Checked within the round because a customer who wins a later number gives up the earlier
        // one, so 777777 may be free again by the end.
        sandbox.server().repository().inTransaction(
            [&](sandbox::Repository &repo) { QVERIFY(repo.reservation(number).has_value()); });
    }
}

void TestSandboxStepTwo::choiceSurvivesRestartAndDrivesResume()
{
    SandboxHarness sandbox;
    const Session session = sandbox.signIn(phoneFor(6), pidFor(6));
    QCOMPARE(sandbox.post(selectPath, selectBody("55555", false), session.token).envelopeStatus(),
             std::string("SUCCESS"));
    sandbox.restart();
    // Signing in again with the same phone and ID is how a returning customer learns where to
    // resume: confirmData carries the last step and the kind of account chosen before the restart.
    const Session resumed = sandbox.signIn(phoneFor(6), pidFor(6));
    QCOMPARE(resumed.confirmData.at("lastStep").get<std::string>(), std::string("2"));
    QCOMPARE(resumed.confirmData.at("type").get<std::string>(), std::string("SPECIAL"));
    // The old token still works: the tests restart on the same secret.
    QCOMPARE(sandbox.post(selectPath, selectBody("55555", false), session.token).envelopeStatus(),
             std::string("SUCCESS"));

    // Releases with the new token what was reserved with the old one, so the reservation belongs
    // to the customer and not to a session. The next sign-in then reports NORMAL.
    QCOMPARE(sandbox.post(unselectPath, nullptr, resumed.token).envelopeStatus(), std::string("SUCCESS"));
    QCOMPARE(sandbox.signIn(phoneFor(6), pidFor(6)).confirmData.at("type").get<std::string>(), std::string("NORMAL"));
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include must follow
// because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestSandboxStepTwo)
#include "tst_sandbox_step_two.moc"
