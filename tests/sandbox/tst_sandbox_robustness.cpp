// Hostile bodies on every path: each gets a clear refusal, the server keeps serving, and the
// database stays whole.
#include "sandbox_harness.h"

#include <QtTest>

#include <sqlite3.h>

namespace {
constexpr const char *jsonPosts[] = {
    "/user-api/lead-auth/public/api/register",
    "/user-api/lead-auth/public/api/update-phone",
    "//user-api/lead-auth/public/api/confirmOTP",
    "/user-api/lead-auth/private/api/search/special-account",
    "/user-api/lead-auth/private/api/select/special-account",
    "/user-api/lead-auth/private/api/additional/information",
    "/user-api/lead-auth/private/api/stepFourSubmit",
    "//user-api/lead-auth/private/api/confirmOTP",
    "/user-api/lead-auth/private/api/pid/front",
    "/dev/faults",
    "/dev/liveness",
    "/dev/step-four",
};

std::string integrity(const std::string &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
    sqlite3_step(statement);
    const std::string result = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}
} // namespace

class TestSandboxRobustness : public QObject {
    Q_OBJECT

private slots:
    void hostileBodiesAreRefusedEverywhere_data();
    void hostileBodiesAreRefusedEverywhere();
};

void TestSandboxRobustness::hostileBodiesAreRefusedEverywhere_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01\x80garbage", 12);
    QTest::newRow("invalid UTF-8 in a text") << QByteArray("{\"phone\":\"\xc3\x28\",\"pid\":\"1\"}");
    QTest::newRow("deep nesting") << QByteArray(30000, '[') + QByteArray(30000, ']');
    QTest::newRow("number where an object belongs") << QByteArray("42");
    QTest::newRow("every value the wrong type")
        << QByteArray(R"({"phone":[],"pid":{},"channel":1,"partnerCode":true,"otp":null,"range":1.5,)"
                      R"("accountNumber":false,"isPhone":"yes","gender":0,"path":7,"refuseNext":"x"})");
    QTest::newRow("SQL in the texts") << QByteArray(
        R"({"phone":"0912345678' OR '1'='1","pid":"1; DROP TABLE leads;--","channel":"MOBILE_KMW/android",)"
        R"("partnerCode":"x","sessionToConfirmed":"' OR 1=1 --","otp":"123456",)"
        R"("accountNumber":"1' OR '1'='1","isPhone":false,"range":"3-6","suffix":"%"})");
}

void TestSandboxRobustness::hostileBodiesAreRefusedEverywhere()
{
    QFETCH(QByteArray, body);
    SandboxHarness sandbox;
    const Session session = sandbox.throughStepThree("0919000001", "012352000001");
    for (const char *path : jsonPosts) {
        const Reply reply = sandbox.postRaw(path, body.toStdString(), "application/json", session.token);
        QVERIFY2(reply.status >= 200 && reply.status < 500, path);
        QVERIFY2(reply.envelopeStatus() == "FAIL", path);
        QVERIFY2(!reply.message().empty(), path);
    }
    // Still serving, nothing registered by the hostile bodies, and the file is whole.
    QCOMPARE(sandbox.registerPhone("0919000002", "012352000002").code(), std::string("LEAD-01"));
    sandbox.server().repository().inTransaction(
        [](sandbox::Repository &repo) { QCOMPARE(repo.loadFigures().leads, std::int64_t{1}); });
    QCOMPARE(integrity(sandbox.databasePath()), std::string("ok"));
}

QTEST_GUILESS_MAIN(TestSandboxRobustness)
#include "tst_sandbox_robustness.moc"
