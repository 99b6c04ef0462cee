// Planned faults: a chosen status, a "FAIL" envelope, a body that is not JSON, or a delay, for a
// given path and a given number of requests.
#include "sandbox_harness.h"

#include <QElapsedTimer>
#include <QtTest>

using json = nlohmann::ordered_json;

namespace {
// Plans faults through /dev/faults and then sends ordinary requests to see which ones are hit. A
// plan names a path, optionally with a query, a mode and how many requests it lasts; without a
// count it is used up by one. The tests follow a fault from planning through its hits to the
// normal answers after it, so the order of requests within a test matters. Each test has its own
// sandbox, and so no plans left from another.
constexpr const char *registerPath = "/user-api/lead-auth/public/api/register";

// Returns the reply to the planning request itself, not a faulted one. Tests that ignore it notice
// a refused plan only through the later answers.
Reply plan(SandboxHarness &sandbox, const json &fault)
{
    return sandbox.send("POST", "/dev/faults", fault.dump(), {{"Content-Type", "application/json"}});
}
} // namespace

class TestSandboxFaults : public QObject {
    Q_OBJECT

private slots:
    void faultAnswersOnceThenTheServiceResumes_data();
    void faultAnswersOnceThenTheServiceResumes();
    void standingFaultLastsUntilCleared();
    void delayHoldsTheAnswerBack();
    void faultWithAQueryHitsOnlyThatQuery();
    void badPlansAreRefused_data();
    void badPlansAreRefused();
};

void TestSandboxFaults::faultAnswersOnceThenTheServiceResumes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("expectedStatus");
    QTest::addColumn<bool>("isJson");
    QTest::addColumn<QString>("envelopeStatus");

    QTest::newRow("status 503") << "status" << 503 << 503 << false << "";
    QTest::newRow("FAIL envelope with 200") << "fail" << 200 << 200 << true << "FAIL";
    QTest::newRow("FAIL envelope with 500") << "fail" << 500 << 500 << true << "FAIL";
    QTest::newRow("not JSON") << "not-json" << 502 << 502 << false << "";
}

void TestSandboxFaults::faultAnswersOnceThenTheServiceResumes()
{
    QFETCH(QString, mode);
    QFETCH(int, status);
    QFETCH(int, expectedStatus);
    QFETCH(bool, isJson);
    QFETCH(QString, envelopeStatus);

    SandboxHarness sandbox;
    QCOMPARE(plan(sandbox, {{"path", registerPath}, {"mode", mode.toStdString()}, {"status", status}}).status, 200);
    const Reply faulty = sandbox.registerPhone("0917000001", "012350000001");
    QCOMPARE(faulty.status, expectedStatus);
    // A body that fails to parse is a discarded value, but a bare number or string is valid JSON
    // too, so being an object is checked as well.
    QCOMPARE(!faulty.body.is_discarded() && faulty.body.is_object(), isJson);
    QCOMPARE(QString::fromStdString(faulty.envelopeStatus()), envelopeStatus);
    // The fault must answer in place of the registration, not after it: no OTP may exist for the
    // phone.
    QVERIFY(sandbox.latestOtp("0917000001").empty());
    // Other paths were never touched, and the next request is served normally.
    QCOMPARE(sandbox.get("/user-api/static/province/find-all?hasBranch=false").status, 200);
    // The same phone and identity number get the answer of a first registration, which shows that
    // the plan was used up by a single request.
    QCOMPARE(sandbox.registerPhone("0917000001", "012350000001").code(), std::string("LEAD-01"));
}

void TestSandboxFaults::standingFaultLastsUntilCleared()
{
    SandboxHarness sandbox;
    // A count of -1 keeps the fault in force until it is cleared. It covers only the confirm path,
    // so the registration below still works and supplies the session.
    plan(sandbox, {{"path", SandboxHarness::confirmPath}, {"mode", "status"}, {"status", 500}, {"count", -1}});
    const Reply registered = sandbox.registerPhone("0917000002", "012350000002");
    const std::string session = registered.data().at("sessionToConfirmed");
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(sandbox.confirm("0917000002", "012350000002", session, "000000").status, 500);
    }
    QCOMPARE(sandbox.send("DELETE", "/dev/faults", "", {}).status, 200);
    // Uses the session obtained before the three faulted attempts: it must still be confirmable
    // once the plans are deleted.
    const Reply confirmed = sandbox.confirm("0917000002", "012350000002", session, sandbox.latestOtp("0917000002"));
    QCOMPARE(confirmed.code(), std::string("00"));
}

void TestSandboxFaults::delayHoldsTheAnswerBack()
{
    SandboxHarness sandbox;
    plan(sandbox, {{"path", registerPath}, {"mode", "delay"}, {"delayMs", 300}});
    QElapsedTimer timer;
    // Started after the plan is sent, so that only the delayed registration is timed.
    timer.start();
    const Reply delayed = sandbox.registerPhone("0917000003", "012350000003");
    // A lower bound only: the answer cannot come before the planned delay has passed.
    QVERIFY(timer.elapsed() >= 300);
    // Unlike the other modes, a delay does not replace the answer: the registration is carried out
    // and returns its usual code.
    QCOMPARE(delayed.code(), std::string("LEAD-01"));
}

void TestSandboxFaults::faultWithAQueryHitsOnlyThatQuery()
{
    SandboxHarness sandbox;
    const std::string provinces = "/user-api/static/province/find-all";
    QCOMPARE(plan(sandbox, {{"path", provinces + "?hasBranch=true"}, {"mode", "status"}, {"status", 503}}).status, 200);
    // The other query must pass without using up the single planned hit, which the next request
    // then takes; the third finds the plan spent.
    QCOMPARE(sandbox.get(provinces + "?hasBranch=false").status, 200);
    QCOMPARE(sandbox.get(provinces + "?hasBranch=true").status, 503);
    QCOMPARE(sandbox.get(provinces + "?hasBranch=true").status, 200);

    // The same query written otherwise is the same request.
    plan(sandbox, {{"path", provinces + "?hasBranch=%74rue"}, {"mode", "fail"}});
    QCOMPARE(sandbox.get(provinces + "?hasBranch=true").envelopeStatus(), std::string("FAIL"));

    // A path without a query fails whatever query comes, but a planned query is tried first.
    plan(sandbox, {{"path", provinces}, {"mode", "status"}, {"status", 502}, {"count", -1}});
    // Planned after the standing fault for the bare path, yet it is hit first. Being a single hit,
    // it gives 504 once, then the same request falls back to the standing 502.
    plan(sandbox, {{"path", provinces + "?hasBranch=true"}, {"mode", "status"}, {"status", 504}});
    QCOMPARE(sandbox.get(provinces + "?hasBranch=true").status, 504);
    QCOMPARE(sandbox.get(provinces + "?hasBranch=true").status, 502);
    QCOMPARE(sandbox.get(provinces + "?hasBranch=false").status, 502);
}

void TestSandboxFaults::badPlansAreRefused_data()
{
    QTest::addColumn<QString>("plan");
    QTest::newRow("unknown mode") << R"({"path":"/x","mode":"explode"})";
    QTest::newRow("status out of range") << R"({"path":"/x","mode":"status","status":99})";
    QTest::newRow("delay too long") << R"({"path":"/x","mode":"delay","delayMs":60000})";
    // Zero is refused although -1 is accepted elsewhere: a plan for no requests could never take
    // effect.
    QTest::newRow("count zero") << R"({"path":"/x","mode":"status","count":0})";
    // The number is within range but has the wrong JSON type, and it must be refused rather than
    // converted.
    QTest::newRow("status as text") << R"({"path":"/x","mode":"status","status":"500"})";
    QTest::newRow("no path") << R"({"mode":"status"})";
}

void TestSandboxFaults::badPlansAreRefused()
{
    QFETCH(QString, plan);
    SandboxHarness sandbox;
    // Sent directly because the fetched variable hides the plan() helper in this scope.
    const Reply reply = sandbox.send("POST", "/dev/faults", plan.toStdString(), {{"Content-Type", "application/json"}});
    QCOMPARE(reply.status, 400);
    QCOMPARE(reply.envelopeStatus(), std::string("FAIL"));
}

QTEST_GUILESS_MAIN(TestSandboxFaults)
#include "tst_sandbox_faults.moc"
