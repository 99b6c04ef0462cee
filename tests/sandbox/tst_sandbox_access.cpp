// Every private path refuses a missing, forged, expired or foreign token; unknown paths and
// methods are refused with the same envelope.
#include "sandbox_harness.h"

#include "token_service.h"

#include <QtTest>

namespace {
// Checks how the sandbox turns requests away, with two data-driven tests. The first signs in a
// customer, spoils the token in the way its row names, and sends it to the whole table of private
// paths, expecting the same 401 envelope from each. The second sends requests that match no path
// or use the wrong method, and expects 404 or 405. Each row builds its own sandbox, so a clock
// moved forward in one row cannot reach the next.
struct PrivatePath {
    const char *method;
    const char *path;
};

// Two entries are special: daoInfo carries a query, which the refusal must leave out of its
// "path", and confirmOTP starts with two slashes, which the refusal must repeat as sent.
constexpr PrivatePath privatePaths[] = {
    {"POST", "/user-api/lead-auth/private/api/search/special-account"},
    {"POST", "/user-api/lead-auth/private/api/select/special-account"},
    {"POST", "/user-api/lead-auth/private/api/un-selected/special-account"},
    {"POST", "/user-api/lead-auth/private/api/pid/front"},
    {"POST", "/user-api/lead-auth/private/api/pid/back"},
    {"POST", "/user-api/lead-auth/private/api/pid/liveness"},
    {"GET", "/user-api/lead-auth/private/api/get-lead"},
    {"GET", "/user-api/lead-auth/private/api/leadInfo"},
    {"GET", "/user-api/lead-auth/private/api/cardInfo"},
    {"GET", "/user-api/lead-auth/private/api/daoInfo?daoNumber=1234"},
    {"POST", "/user-api/lead-auth/private/api/additional/information"},
    {"POST", "/user-api/lead-auth/private/api/stepFourSubmit"},
    {"POST", "/user-api/lead-auth/private/api/registerOTP"},
    {"POST", "//user-api/lead-auth/private/api/confirmOTP"},
};

constexpr const char *secret = "a fixed secret for the tests only";
} // namespace

class TestSandboxAccess : public QObject {
    Q_OBJECT

private slots:
    void privatePathsRefuseBadTokens_data();
    void privatePathsRefuseBadTokens();
    void unknownPathsAndMethods_data();
    void unknownPathsAndMethods();
};

void TestSandboxAccess::privatePathsRefuseBadTokens_data()
{
    QTest::addColumn<QString>("tokenKind");
    // The string is both the row's name and the value the test compares. A kind that matches no
    // branch there would be sent as an untouched bearer token, so a misspelt one fails its row
    // instead of passing unnoticed.
    for (const char *kind :
         {"missing", "forged signature", "other secret", "expired", "unknown application", "not a bearer"}) {
        QTest::newRow(kind) << kind;
    }
}

void TestSandboxAccess::privatePathsRefuseBadTokens()
{
    QFETCH(QString, tokenKind);
    SandboxHarness sandbox;
    const Session session = sandbox.signIn("0914000001", "012347000001");
    // Also a precondition for the forged case below, since back() on an empty string is undefined
    // behaviour.
    QVERIFY(!session.token.empty());

    httplib::Headers headers = SandboxHarness::headers();
    headers.emplace("Content-Type", "application/json");
    std::string token = session.token;
    if (tokenKind == "forged signature") {
        // The replacement always differs from the character it replaces: 'A' becomes 'B', anything
        // else becomes 'A'.
        token.back() = token.back() == 'A' ? 'B' : 'A';
    } else if (tokenKind == "other secret") {
        token = sandbox::TokenService("somebody else's secret here", 1800, sandbox.clock()).issue(1);
    } else if (tokenKind == "expired") {
        // Moves the sandbox's clock instead of waiting. It must come after the sign-in, so that
        // the token is already issued when the time passes.
        sandbox.clock().advance(1800);
    } else if (tokenKind == "unknown application") {
        // The secret must be the one the sandbox signs with; otherwise the token would be refused
        // for its signature and the unknown application would go untested.
        token = sandbox::TokenService(secret, 1800, sandbox.clock()).issue(987654);
    }
    // Here the token is the valid one from the sign-in and only the "Bearer " prefix is left out.
    // For "missing" neither branch runs, so no Authorization header is sent at all.
    if (tokenKind == "not a bearer") {
        headers.emplace("Authorization", token);
    } else if (tokenKind != "missing") {
        headers.emplace("Authorization", "Bearer " + token);
    }
    for (const auto &[method, path] : privatePaths) {
        // The body is "{}" even for the upload paths, so a 401 shows that the token is checked
        // before the content.
        const Reply reply = sandbox.send(method, path, "{}", headers);
        QVERIFY2(reply.status == 401, path);
        QCOMPARE(reply.envelopeStatus(), std::string("FAIL"));
        QCOMPARE(reply.code(), std::string("AUTH-01"));
        // Without a '?', find returns npos and substr keeps the whole path. With one,
        // ".../daoInfo?daoNumber=1234" is compared as ".../daoInfo".
        QCOMPARE(reply.body.at("path").get<std::string>(), std::string(path).substr(0, std::string(path).find('?')));
    }
}

void TestSandboxAccess::unknownPathsAndMethods_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("httpStatus");
    QTest::newRow("unknown path") << "GET"
                                  << "/user-api/nothing-here" << 404;
    QTest::newRow("traversal attempt") << "GET"
                                       << "/../../etc/passwd" << 404;
    // Both spellings of the doubled-slash paths reach the endpoint: this one is known, so a
    // wrong method is refused as such.
    QTest::newRow("confirmOTP with a single slash, wrong method") << "GET"
                                                                  << "/user-api/lead-auth/public/api/confirmOTP" << 405;
    QTest::newRow("GET on a POST path") << "GET"
                                        << "/user-api/lead-auth/public/api/register" << 405;
    // This path is private and the request has no token, yet 405 is expected: the method is judged
    // before the token.
    QTest::newRow("DELETE on a POST path") << "DELETE"
                                           << "/user-api/lead-auth/private/api/select/special-account" << 405;
}

void TestSandboxAccess::unknownPathsAndMethods()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(int, httpStatus);
    SandboxHarness sandbox;
    const Reply reply = sandbox.send(method.toStdString(), path.toStdString(), "", SandboxHarness::headers());
    QCOMPARE(reply.status, httpStatus);
    QCOMPARE(reply.envelopeStatus(), std::string("FAIL"));
    QVERIFY(!reply.message().empty());
}

QTEST_GUILESS_MAIN(TestSandboxAccess)
#include "tst_sandbox_access.moc"
