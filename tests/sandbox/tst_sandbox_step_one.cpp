// Registration, phone OTP and the rules around them, over HTTP against a live sandbox.
#include "sandbox_harness.h"

#include "crypto.h"
#include "router.h"
#include "token_service.h"

#include <QtTest>

using json = nlohmann::ordered_json;

namespace {
// Serves both as the request target in refusesBadInput and as the expected value of the "path"
// field that a register answer echoes, so the two uses must stay the same string.
constexpr const char *registerPath = "/user-api/lead-auth/public/api/register";
constexpr const char *updatePhonePath = "/user-api/lead-auth/public/api/update-phone";
} // namespace

// Qt Test runs the private slots in declaration order and calls a slot once for each row of its
// _data partner. Each HTTP test builds its own SandboxHarness, so applications, codes, send counts
// and clock moves do not leak between tests or rows. The usual path is register, read the code
// with latestOtp, then confirm with the session reference from the register answer. Time passes by
// advancing the harness clock, not by waiting. The token and loopback tests call their classes
// directly, without a server.
class TestSandboxStepOne : public QObject {
    Q_OBJECT

private slots:
    void registerAnswers_data();
    void registerAnswers();
    void refusesBadInput_data();
    void refusesBadInput();
    void confirmAnswers_data();
    void confirmAnswers();
    void wrongCodesLockTheSessionForAWhile();
    void expiredCodeIsRefusedAndResendKeepsTheSession();
    void sendsAreLimited();
    void updatePhoneMovesTheApplicationAfterVerification();
    void otpIsLoggedButTokensAreNot();
    void applicationSurvivesRestart();
    void tokenRefusesForgeriesAndExpiry();
    void developmentEndpointsAreLoopbackOnly_data();
    void developmentEndpointsAreLoopbackOnly();
};

// An empty priorPhone means the row starts with no application. Otherwise the prior pair is signed
// in first, and the second pair is the register call under test.
void TestSandboxStepOne::registerAnswers_data()
{
    QTest::addColumn<QString>("priorPhone");
    QTest::addColumn<QString>("priorPid");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("pid");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("otpSent");

    QTest::newRow("new application") << ""
                                     << ""
                                     << "0912000001"
                                     << "012345000001"
                                     << "SUCCESS"
                                     << "LEAD-01" << true;
    QTest::newRow("existing, same phone") << "0912000002"
                                          << "012345000002"
                                          << "0912000002"
                                          << "012345000002"
                                          << "SUCCESS"
                                          << "LEAD-09" << true;
    // The known document wins over the new phone: the envelope is still SUCCESS, but no code goes
    // out, because changing the phone needs the separate update-phone call.
    QTest::newRow("existing, other phone") << "0912000003"
                                           << "012345000003"
                                           << "0912999993"
                                           << "012345000003"
                                           << "SUCCESS"
                                           << "LEAD-02" << false;
    // Here the phone is known and the document is new, the reverse of the row above. This is the
    // table's one FAIL, and it ends the checks early in registerAnswers.
    QTest::newRow("phone of another application") << "0912000004"
                                                  << "012345000004"
                                                  << "0912000004"
                                                  << "012345999994"
                                                  << "FAIL"
                                                  << "LEAD-03" << false;
    // No prior sign-in and no code: the register answer itself already carries the token.
    QTest::newRow("trusted, direct token") << ""
                                           << ""
                                           << "0987000008"
                                           << "079099000008"
                                           << "SUCCESS"
                                           << "LEAD-08" << false;
    QTest::newRow("nine-digit document") << ""
                                         << ""
                                         << "0912000006"
                                         << "123456789"
                                         << "SUCCESS"
                                         << "LEAD-01" << true;
}

void TestSandboxStepOne::registerAnswers()
{
    QFETCH(QString, priorPhone);
    QFETCH(QString, priorPid);
    QFETCH(QString, phone);
    QFETCH(QString, pid);
    QFETCH(QString, status);
    QFETCH(QString, code);
    QFETCH(bool, otpSent);

    SandboxHarness sandbox;
    // A complete sign-in creates the prior application. The token check stops the row here if that
    // setup failed, so a wrong answer below cannot be blamed on the register call.
    if (!priorPhone.isEmpty()) {
        QVERIFY(!sandbox.signIn(priorPhone.toStdString(), priorPid.toStdString()).token.empty());
    }
    const Reply reply = sandbox.registerPhone(phone.toStdString(), pid.toStdString());
    QCOMPARE(reply.status, 200);
    QCOMPARE(QString::fromStdString(reply.envelopeStatus()), status);
    QCOMPARE(QString::fromStdString(reply.code()), code);
    QVERIFY(!reply.message().empty());
    QCOMPARE(QString::fromStdString(reply.body.at("path").get<std::string>()), QString(registerPath));
    // Refusals carry "data" too: the client cannot decode a register answer without it.
    const json &data = reply.data();
    // A refusal is only required to carry an empty "jwt". The key list and the session checks
    // below apply to SUCCESS answers.
    if (status == "FAIL") {
        QCOMPARE(data.at("jwt").get<std::string>(), std::string());
        return;
    }
    // The documented key order, so that an ordered decoder reads the same message.
    std::vector<std::string> keys;
    // json is ordered_json here, so items() yields the keys in the order they were stored. The
    // default nlohmann::json sorts keys by name and would hide a change of order.
    for (const auto &item : data.items()) {
        keys.push_back(item.key());
    }
    QCOMPARE(keys, (std::vector<std::string>{"jwt", "sessionToConfirmed", "phoneInput", "phoneDB", "phoneT24",
                                             "lastStep", "type", "showData"}));
    // A session reference comes with a sent code and also with the direct token of LEAD-08.
    // LEAD-02 is the SUCCESS case that has neither a session nor a token.
    QCOMPARE(!data.at("sessionToConfirmed").get<std::string>().empty(), otpSent || code == "LEAD-08");
    QCOMPARE(!data.at("jwt").get<std::string>().empty(), code == "LEAD-08");
    QCOMPARE(!sandbox.latestOtp(phone.toStdString()).empty(), otpSent);
    // The mask keeps the first three and last three digits. The value must come from the stored
    // phone 0912000003, giving 091****003; masking the phone just sent, 0912999993, would give
    // 091****993.
    if (code == "LEAD-02") {
        QCOMPARE(data.at("phoneDB").get<std::string>(), std::string("091****003"));
    }
    // When a code is sent, phoneT24 shows the masked phone of this request, for example 0912000001
    // becomes 091****001.
    if (otpSent) {
        QCOMPARE(data.at("phoneT24").get<std::string>(),
                 phone.left(3).toStdString() + "****" + phone.right(3).toStdString());
    }
}

// The rows follow one split: a value of the right type but the wrong format answers HTTP 200 with
// REQ-02, while a body that does not have the expected shape answers 400 with REQ-01.
void TestSandboxStepOne::refusesBadInput_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<bool>("withClientId");
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QString>("code");

    const json good = SandboxHarness::stepOneBody("0912000010", "012345000010");
    // Copies the good body and replaces a single key, so that each row built with it breaks one
    // rule and the expected code can have only that cause.
    const auto with = [&](const char *key, const json &value) {
        json body = good;
        body[key] = value;
        return QString::fromStdString(body.dump());
    };
    json missing = good;
    missing.erase("pid");
    const QString ok = QString::fromStdString(good.dump());

    QTest::newRow("phone starting with 1")
        << with("phone", "1912345678") << "application/json" << true << 200 << "REQ-02";
    QTest::newRow("phone with two zeros")
        << with("phone", "0012345678") << "application/json" << true << 200 << "REQ-02";
    // Nine digits and twelve digits are accepted elsewhere in these tests; ten digits lie between
    // them, so a check for a minimum and maximum length alone would let this one through.
    QTest::newRow("ten-digit document") << with("pid", "0123456789") << "application/json" << true << 200 << "REQ-02";
    QTest::newRow("document with letters")
        << with("pid", "01234567890A") << "application/json" << true << 200 << "REQ-02";
    QTest::newRow("malformed partner key")
        << with("partnerCode", "short") << "application/json" << true << 200 << "REQ-02";
    // A JSON number is not converted to text. It could not hold the leading zero of a phone
    // anyway.
    QTest::newRow("phone as a number") << with("phone", 912345678) << "application/json" << true << 400 << "REQ-01";
    QTest::newRow("missing key") << QString::fromStdString(missing.dump()) << "application/json" << true << 400
                                 << "REQ-01";
    QTest::newRow("null value") << with("phone", nullptr) << "application/json" << true << 400 << "REQ-01";
    QTest::newRow("malformed JSON") << "{\"phone\": "
                                    << "application/json" << true << 400 << "REQ-01";
    QTest::newRow("JSON array") << "[1,2]"
                                << "application/json" << true << 400 << "REQ-01";
    // The body is the good one, so the 415 can come only from the content type.
    QTest::newRow("not JSON at all") << ok << "text/plain" << true << 415 << "REQ-06";
    QTest::newRow("other channel in body") << with("channel", "WEB") << "application/json" << true << 400 << "REQ-07";
    QTest::newRow("no client headers") << ok << "application/json" << false << 400 << "REQ-07";
    // The phone is 70 * 1024 = 71680 characters long and also has a bad format. Expecting 413
    // instead of REQ-02 fixes the order: size is judged before the fields are.
    QTest::newRow("oversized body") << with("phone", std::string(70 * 1024, '1')) << "application/json" << true << 413
                                    << "REQ-03";
}

void TestSandboxStepOne::refusesBadInput()
{
    QFETCH(QString, body);
    QFETCH(QString, contentType);
    QFETCH(bool, withClientId);
    QFETCH(int, httpStatus);
    QFETCH(QString, code);

    SandboxHarness sandbox;
    // Content-Type is added in both cases, so the row without client headers is refused for those
    // headers and not for a missing content type.
    httplib::Headers headers = withClientId ? SandboxHarness::headers() : httplib::Headers{};
    headers.emplace("Content-Type", contentType.toStdString());
    // Uses the raw send, because the rows include bodies that are not valid JSON and header sets
    // that differ from the usual ones.
    const Reply reply = sandbox.send("POST", registerPath, body.toStdString(), headers);
    QCOMPARE(reply.status, httpStatus);
    QCOMPARE(QString::fromStdString(reply.envelopeStatus()), QString("FAIL"));
    QCOMPARE(QString::fromStdString(reply.code()), code);
    QVERIFY(!reply.message().empty());
    // Refusals answered with HTTP 200 keep a "data" field, while those with 400, 413 or 415 must
    // leave it out.
    QCOMPARE(reply.body.contains("data"), httpStatus == 200);
    // Nothing was registered, and the server still serves.
    QVERIFY(sandbox.latestOtp("0912000010").empty());
    // A different phone and document on the same server must still get a normal first
    // registration, which shows that the refused request left nothing behind that blocks others.
    QCOMPARE(sandbox.registerPhone("0912000011", "012345000011").code(), std::string("LEAD-01"));
}

// The phone is the same in all rows, so the document number alone selects the outcome.
void TestSandboxStepOne::confirmAnswers_data()
{
    QTest::addColumn<QString>("pid");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("token");

    QTest::newRow("verified") << "012345000020"
                              << "00" << true;
    QTest::newRow("holds the digital account") << "079099000004"
                                               << "LEAD-04" << false;
    QTest::newRow("refused online") << "079099000005"
                                    << "LEAD-05" << false;
}

// The code entered is right in every row, so the envelope is SUCCESS even when the application is
// turned down. The refusal shows only in the answer code and in the missing token.
void TestSandboxStepOne::confirmAnswers()
{
    QFETCH(QString, pid);
    QFETCH(QString, code);
    QFETCH(bool, token);

    SandboxHarness sandbox;
    const std::string phone = "0912000020";
    const Reply registered = sandbox.registerPhone(phone, pid.toStdString());
    const std::string session = registered.data().at("sessionToConfirmed");
    const Reply reply = sandbox.confirm(phone, pid.toStdString(), session, sandbox.latestOtp(phone));
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.envelopeStatus(), std::string("SUCCESS"));
    QCOMPARE(QString::fromStdString(reply.code()), code);
    QCOMPARE(QString::fromStdString(reply.body.at("path").get<std::string>()), QString(SandboxHarness::confirmPath));
    QVERIFY(!reply.message().empty());
    // value() tolerates an absent "jwt" key, which the rows without a token may have, but at()
    // still demands that "data" exists.
    const std::string jwt = reply.body.at("data").value("jwt", std::string());
    QCOMPARE(!jwt.empty(), token);
    if (token) {
        QCOMPARE(reply.data().at("lastStep").get<std::string>(), std::string("1"));
        QVERIFY(reply.data().at("id").is_number_integer());
    }
    // A used code cannot be replayed.
    const Reply again = sandbox.confirm(phone, pid.toStdString(), session, sandbox.latestOtp(phone));
    QCOMPARE(again.envelopeStatus(), std::string("FAIL"));
}

// Five wrong codes lock the phone and document. The lock covers both confirming and sending, and
// ends when the clock has moved 900 from the fifth wrong code.
void TestSandboxStepOne::wrongCodesLockTheSessionForAWhile()
{
    SandboxHarness sandbox;
    const std::string phone = "0912000030";
    const std::string pid = "012345000030";
    const std::string session = sandbox.registerPhone(phone, pid).data().at("sessionToConfirmed");
    const std::string otp = sandbox.latestOtp(phone);
    for (int attempt = 1; attempt <= 4; ++attempt) {
        const Reply reply = sandbox.confirm(phone, pid, session, wrongOtp(otp));
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.code(), std::string("OTP-01"));
        // The message counts down the attempts left: attempt 1 must contain "4 lần" and attempt 4
        // "1 lần". The fifth wrong code, sent after the loop, changes the answer from OTP-01 to
        // OTP-04.
        QVERIFY(reply.message().find(std::to_string(5 - attempt) + " lần") != std::string::npos);
    }
    QCOMPARE(sandbox.confirm(phone, pid, session, wrongOtp(otp)).code(), std::string("OTP-04"));
    // Locked: even the right code is refused now, and no new code is sent for a while.
    QCOMPARE(sandbox.confirm(phone, pid, session, otp).code(), std::string("OTP-04"));
    QCOMPARE(sandbox.registerPhone(phone, pid).code(), std::string("OTP-04"));
    // 899 is still locked and 899 + 1 = 900 is free, which pins the exact edge. The refused calls
    // made during the lock must not extend it, or the register at 900 would fail.
    sandbox.clock().advance(899);
    QCOMPARE(sandbox.registerPhone(phone, pid).code(), std::string("OTP-04"));
    sandbox.clock().advance(1);
    const Reply fresh = sandbox.registerPhone(phone, pid);
    QCOMPARE(fresh.code(), std::string("LEAD-01"));
    // After a lock the old session is not revived: the new registration must hand out another
    // reference, unlike a resend after expiry, which keeps it.
    QVERIFY(fresh.data().at("sessionToConfirmed").get<std::string>() != session);
    const Reply confirmed =
        sandbox.confirm(phone, pid, fresh.data().at("sessionToConfirmed"), sandbox.latestOtp(phone));
    QCOMPARE(confirmed.code(), std::string("00"));
}

// A code lives for less than 180 on the clock: the first is refused at exactly 180, the second
// still accepted at age 179.
void TestSandboxStepOne::expiredCodeIsRefusedAndResendKeepsTheSession()
{
    SandboxHarness sandbox;
    const std::string phone = "0912000040";
    const std::string pid = "012345000040";
    const std::string session = sandbox.registerPhone(phone, pid).data().at("sessionToConfirmed");
    const std::string first = sandbox.latestOtp(phone);
    sandbox.clock().advance(179);
    sandbox.clock().advance(1);
    QCOMPARE(sandbox.confirm(phone, pid, session, first).code(), std::string("OTP-02"));

    // The client resends by registering again and keeps its first session reference.
    const Reply resent = sandbox.registerPhone(phone, pid);
    QCOMPARE(resent.data().at("sessionToConfirmed").get<std::string>(), session);
    const std::string second = sandbox.latestOtp(phone);
    // The resend starts a new lifetime. The clock now stands 359 past the first registration, yet
    // the second code is only 179 old and the original session still accepts it.
    sandbox.clock().advance(179);
    QCOMPARE(sandbox.confirm(phone, pid, session, second).code(), std::string("00"));
}

// Five sends pass and the sixth gets OTP-04, the same code as a lock. The clock does not move, so
// all six fall at one instant. Each accepted send is LEAD-01, not LEAD-09, because no code is
// confirmed and so no application exists yet.
void TestSandboxStepOne::sendsAreLimited()
{
    SandboxHarness sandbox;
    for (int send = 1; send <= 5; ++send) {
        QCOMPARE(sandbox.registerPhone("0912000050", "012345000050").code(), std::string("LEAD-01"));
    }
    QCOMPARE(sandbox.registerPhone("0912000050", "012345000050").code(), std::string("OTP-04"));
}

void TestSandboxStepOne::updatePhoneMovesTheApplicationAfterVerification()
{
    SandboxHarness sandbox;
    const std::string pid = "012345000060";
    const Session first = sandbox.signIn("0912000060", pid);
    // Kept to prove later that the phone change moves this application and does not create a
    // second one.
    const auto leadId = first.confirmData.at("id").get<std::int64_t>();

    QCOMPARE(sandbox.registerPhone("0912000061", pid).code(), std::string("LEAD-02"));
    const Reply changed = sandbox.post(updatePhonePath, SandboxHarness::stepOneBody("0912000061", pid));
    QCOMPARE(changed.code(), std::string("LEAD-01"));
    // The client resends with a plain register: that continues the change on the same session.
    const Reply resent = sandbox.registerPhone("0912000061", pid);
    // The same request answered LEAD-02 before update-phone was called. The pending change is what
    // turns it into a resend.
    QCOMPARE(resent.code(), std::string("LEAD-01"));
    QCOMPARE(resent.data().at("sessionToConfirmed"), changed.data().at("sessionToConfirmed"));
    // Until the new phone is verified the application keeps the old one.
    QCOMPARE(sandbox.registerPhone("0912000060", pid).code(), std::string("LEAD-09"));

    // The session comes from the update-phone answer and the code from the later resend. They fit
    // together because both calls share one session, and registering the old phone in between must
    // not disturb it.
    const Reply confirmed =
        sandbox.confirm("0912000061", pid, changed.data().at("sessionToConfirmed"), sandbox.latestOtp("0912000061"));
    QCOMPARE(confirmed.code(), std::string("00"));
    QCOMPARE(confirmed.data().at("id").get<std::int64_t>(), leadId);
    const Reply old = sandbox.registerPhone("0912000060", pid);
    QCOMPARE(old.code(), std::string("LEAD-02"));
    // The stored phone is now 0912000061, masked as 091****061, so the old phone is treated like
    // any other foreign phone for this document.
    QCOMPARE(old.data().at("phoneDB").get<std::string>(), std::string("091****061"));

    // Two first registrations of one document with different phones: the later one cannot take over.
    const Reply one = sandbox.registerPhone("0912000063", "012345000063");
    const Reply two = sandbox.registerPhone("0912000064", "012345000063");
    QCOMPARE(
        sandbox
            .confirm("0912000063", "012345000063", one.data().at("sessionToConfirmed"), sandbox.latestOtp("0912000063"))
            .code(),
        std::string("00"));
    // Both sessions were opened before either was confirmed, so registration could not see the
    // conflict. Ownership has to be checked again at confirmation, where a correct code still ends
    // in FAIL. At registration LEAD-02 comes with SUCCESS.
    const Reply late = sandbox.confirm("0912000064", "012345000063", two.data().at("sessionToConfirmed"),
                                       sandbox.latestOtp("0912000064"));
    QCOMPARE(late.envelopeStatus(), std::string("FAIL"));
    QCOMPARE(late.code(), std::string("LEAD-02"));

    // No application exists for this document, so there is no phone to change; update-phone does
    // not fall back to a first registration.
    const Reply unknown = sandbox.post(updatePhonePath, SandboxHarness::stepOneBody("0912000062", "012345000062"));
    QCOMPARE(unknown.envelopeStatus(), std::string("FAIL"));
    QCOMPARE(unknown.code(), std::string("LEAD-06"));
}

void TestSandboxStepOne::otpIsLoggedButTokensAreNot()
{
    SandboxHarness sandbox;
    const Session session = sandbox.signIn("0912000070", "012345000070");
    // Needed for the searches below: find() with an empty string matches at position 0, so an
    // empty token would look like a leaked one.
    QVERIFY(!session.token.empty());
    const std::string log = sandbox.logText();
    QVERIFY(log.find("0912000070") != std::string::npos);
    QVERIFY(log.find(session.token) == std::string::npos);
    // Searches for the signature alone, the part after the last dot, so that a log line with only
    // a piece of the token is caught as well.
    QVERIFY(log.find(session.token.substr(session.token.rfind('.') + 1)) == std::string::npos);
}

void TestSandboxStepOne::applicationSurvivesRestart()
{
    SandboxHarness sandbox;
    const Session before = sandbox.signIn("0912000080", "012345000080");
    sandbox.restart();
    const Reply registered = sandbox.registerPhone("0912000080", "012345000080");
    // LEAD-09 instead of LEAD-01 shows that the document and its phone were read back after the
    // restart. The equal id below shows that it is the same application.
    QCOMPARE(registered.code(), std::string("LEAD-09"));
    const Session after = sandbox.signIn("0912000080", "012345000080");
    QCOMPARE(after.confirmData.at("id"), before.confirmData.at("id"));
    QCOMPARE(after.confirmData.at("lastStep").get<std::string>(), std::string("1"));
}

// Works on TokenService directly with a lifetime of 60. The forgeries are tried before the clock
// moves, so none of them can be refused merely for having expired.
void TestSandboxStepOne::tokenRefusesForgeriesAndExpiry()
{
    ManualClock clock;
    const sandbox::TokenService tokens("the secret of this test run", 60, clock);
    const sandbox::TokenService otherSecret("another secret entirely, too", 60, clock);
    const std::string token = tokens.issue(42);
    QCOMPARE(tokens.verify(token)->leadId, std::int64_t{42});

    const auto dot = token.rfind('.');
    std::string flipped = token;
    // Changes the first signature character, where all six bits count. Choosing B when it is
    // already A guarantees a real change.
    flipped[dot + 1] = flipped[dot + 1] == 'A' ? 'B' : 'A';
    QVERIFY(!tokens.verify(flipped));
    QVERIFY(!tokens.verify(otherSecret.issue(42)));
    QVERIFY(!tokens.verify(token.substr(0, dot)));
    // The last character of a 32-byte signature carries two unused bits; setting one is a forgery too.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string unusedBit = token;
    unusedBit.back() = alphabet[alphabet.find(token.back()) ^ 1];
    QVERIFY(!tokens.verify(unusedBit));
    QVERIFY(!tokens.verify(""));
    // Same signature on another payload.
    const auto firstDot = token.find('.');
    // The expiry lies far in the future, so only the signature, made for lead 42, can cause the
    // refusal.
    const std::string otherPayload = sandbox::crypto::base64UrlEncode(R"({"sub":"43","exp":9999999999})");
    QVERIFY(!tokens.verify(token.substr(0, firstDot + 1) + otherPayload + token.substr(dot)));
    // An unsigned token naming no algorithm.
    const std::string none = sandbox::crypto::base64UrlEncode(R"({"alg":"none","typ":"JWT"})");
    // The middle part is a dot plus the original payload, and the added dot ends the token with an
    // empty signature. The header's own choice of algorithm must not switch off the signature
    // check.
    QVERIFY(!tokens.verify(none + token.substr(firstDot, dot - firstDot) + "."));

    // At 59 the token is still valid and at 59 + 1 = 60 it is not, so the expiry instant itself
    // already counts as expired.
    clock.advance(59);
    QVERIFY(tokens.verify(token));
    clock.advance(1);
    QVERIFY(!tokens.verify(token));
}

// The whole 127.x.x.x range counts, and so does its IPv4-mapped IPv6 form. The lookalike row
// catches a test for the bare prefix "127" without the dot, and an empty address must count as not
// loopback.
void TestSandboxStepOne::developmentEndpointsAreLoopbackOnly_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("loopback");
    QTest::newRow("IPv4 loopback") << "127.0.0.1" << true;
    QTest::newRow("other loopback address") << "127.8.9.10" << true;
    QTest::newRow("IPv6 loopback") << "::1" << true;
    QTest::newRow("mapped loopback") << "::ffff:127.0.0.1" << true;
    QTest::newRow("LAN peer") << "192.168.1.20" << false;
    QTest::newRow("lookalike") << "1270.0.0.1" << false;
    QTest::newRow("empty") << "" << false;
}

void TestSandboxStepOne::developmentEndpointsAreLoopbackOnly()
{
    QFETCH(QString, address);
    QFETCH(bool, loopback);
    QCOMPARE(sandbox::Router::isLoopback(address.toStdString()), loopback);
}

// Creates a main() with a QCoreApplication, so the tests run without a display. The .moc include
// has to follow the class, since Q_OBJECT is used in a .cpp file and the generated code needs the
// full declaration.
QTEST_GUILESS_MAIN(TestSandboxStepOne)
#include "tst_sandbox_step_one.moc"
