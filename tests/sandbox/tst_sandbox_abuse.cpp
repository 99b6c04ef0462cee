// The ekyc-sandbox process against a client who abuses what works: uploads without end, a phone
// change onto someone else's ID number, tokens kept after they should have ended, texts and code
// guesses, half-written uploads left by a kill, oversized heads and forged token subjects; its
// request log, and HTTPS with the pin it prints.
#include "crypto.h"
#include "raw_connection.h"
#include "sandbox_harness.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

constexpr const char *otp = "123456";
constexpr const char *secret = "the abuse test's signing secret";
constexpr const char *updatePhonePath = "/user-api/lead-auth/public/api/update-phone";
constexpr const char *registerPath = "/user-api/lead-auth/public/api/register";
constexpr const char *unselectPath = "/user-api/lead-auth/private/api/un-selected/special-account";
constexpr const char *getLeadPath = "/user-api/lead-auth/private/api/get-lead";
constexpr const char *leadInfoPath = "/user-api/lead-auth/private/api/leadInfo";
constexpr const char *cardInfoPath = "/user-api/lead-auth/private/api/cardInfo";

// The sandbox as scripts start it, on a database of its own, texting every code as `otp`.
class SandboxRun {
public:
    explicit SandboxRun(const QStringList &extra = {})
    {
        std::ofstream(m_dir.filePath("secret").toStdString()) << secret;
        start(extra);
    }
    ~SandboxRun() { stop(); }

    bool start(const QStringList &extra = {})
    {
        m_process.start(EKYC_SANDBOX_EXECUTABLE,
                        QStringList{"--port", "0", "--db", m_dir.filePath("abuse.db"), "--fixed-otp", otp,
                                    "--secret-file", m_dir.filePath("secret"), "--threads", "16"} +
                            extra);
        m_said.clear();
        m_baseUrl.clear();
        if (!m_process.waitForStarted()) {
            return false;
        }
        // With TLS the pin comes first, then the listening line.
        while (m_baseUrl.empty() && QTest::qWaitFor([this] { return m_process.canReadLine(); }, 20000)) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            m_said << line;
            if (line.startsWith("listening on ")) {
                m_baseUrl = line.mid(13).toStdString();
            }
        }
        const bool tls = extra.contains("--tls");
        m_client = SandboxClient(m_baseUrl, tls ? m_dir.filePath("tls-certificate.pem").toStdString() : "");
        return !m_baseUrl.empty();
    }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning) {
            return;
        }
        ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
        m_process.waitForFinished(20000);
        m_log += m_process.readAllStandardError().toStdString();
    }

    SandboxClient &client() { return m_client; }
    int port() const { return std::stoi(m_baseUrl.substr(m_baseUrl.rfind(':') + 1)); }
    const std::string &baseUrl() const { return m_baseUrl; }
    QStringList said() const { return m_said; }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QStringList storedFiles() const
    {
        return QDir(path("abuse.db.files")).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Standard error of the runs stopped so far: the request log and the texts.
    const std::string &log() const { return m_log; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QStringList m_said;
    std::string m_baseUrl;
    std::string m_log;
    SandboxClient m_client;
};

// A JPEG of about `size` bytes: the sample picture with comment segments after its start marker.
std::string jpegOfSize(std::size_t size)
{
    const std::string sample = sampleJpeg();
    std::string bytes = sample.substr(0, 2);
    const std::string comment(65533, 'c');
    while (bytes.size() + sample.size() < size) {
        bytes += std::string("\xFF\xFE\xFF\xFF", 4) + comment;
    }
    return bytes + sample.substr(2);
}

Reply uploadFront(SandboxClient &client, const std::string &bytes, const std::string &token)
{
    return client.upload(frontPath, bytes, "front.jpeg", "file/jpeg", token);
}

// The owner's application at "3-3", under NORMAL (no number chosen) or PHONE (the phone as account).
Session ownerAtLiveness(SandboxClient &client, const std::string &phone, const std::string &pid, bool phoneAccount)
{
    Session owner = client.signIn(phone, pid);
    if (phoneAccount) {
        client.post(selectPath, {{"accountNumber", phone}, {"isPhone", true}}, owner.token);
    } else {
        client.post(unselectPath, nullptr, owner.token);
    }
    uploadFront(client, sampleJpeg(), owner.token);
    client.upload(backPath, sampleJpeg(), "back.jpeg", "file/jpeg", owner.token);
    client.upload(livenessPath, sampleMp4(), "liveness.mp4", "file/mp4", owner.token);
    return owner;
}

// What someone who knows the ID number does: register it with their own phone, change the
// application's phone to theirs, and confirm the code their phone got.
Reply takeOver(SandboxClient &client, const std::string &phone, const std::string &pid)
{
    client.registerPhone(phone, pid);
    const Reply changed = client.post(updatePhonePath, SandboxClient::stepOneBody(phone, pid));
    return client.confirm(phone, pid, changed.data().value("sessionToConfirmed", ""), otp);
}

// A register sent from a chosen loopback address, which no HTTP client library lets a test pick.
Reply registerFrom(const std::string &address, int port, const std::string &phone, const std::string &pid)
{
    const std::string body = SandboxClient::stepOneBody(phone, pid).dump();
    RawConnection connection(address, port);
    connection.send(std::string("POST ") + registerPath +
                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nclientId: MOBILE_KMW/android\r\nchannel: SDK\r\n"
                    "Content-Type: application/json\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    const std::string answer = connection.readUntilClosed(10s);
    Reply reply;
    reply.status = RawConnection::statusOf(answer);
    reply.body = nlohmann::ordered_json::parse(RawConnection::bodyOf(answer), nullptr, false);
    return reply;
}

std::string signedToken(const nlohmann::json &payload)
{
    const std::string input = sandbox::crypto::base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})") + "." +
                              sandbox::crypto::base64UrlEncode(payload.dump());
    return input + "." + sandbox::crypto::base64UrlEncode(sandbox::crypto::hmacSha256(secret, input));
}

std::string pinOfCertificateFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray pem = file.readAll();
    BIO *bio = BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size()));
    X509 *certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    unsigned char *der = nullptr;
    const int size = certificate ? i2d_X509_PUBKEY(X509_get_X509_PUBKEY(certificate), &der) : 0;
    X509_free(certificate);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    EVP_Digest(der, static_cast<std::size_t>(std::max(size, 0)), digest, &digestSize, EVP_sha256(), nullptr);
    OPENSSL_free(der);
    return size > 0 ? "sha256/" + QByteArray(reinterpret_cast<const char *>(digest), static_cast<int>(digestSize))
                                      .toBase64()
                                      .toStdString()
                    : std::string();
}

} // namespace

class TestSandboxAbuse : public QObject {
    Q_OBJECT

private slots:
    void anApplicationKeepsOneUploadOfEachKind();
    void uploadsEndWithStepThree();
    void uploadsStopAtTheApplicationsBudget();
    void aPhoneChangeHandsOverNoPersonalData_data();
    void aPhoneChangeHandsOverNoPersonalData();
    void completionEndsEveryToken();
    void textsAreLimitedPerPhone();
    void textsAreLimitedPerClientAddress();
    void wrongCodesLockOnlyTheGuessersPhone();
    void interruptedUploadsAreSweptAtStart();
    void anOversizedHeadGetsItsStatus_data();
    void anOversizedHeadGetsItsStatus();
    void tokenSubjectsAreReadStrictly_data();
    void tokenSubjectsAreReadStrictly();
    void everyRequestHasOneLogLineWithoutSecrets();
    void servesHttpsWithTheCertificateItPins();
};

void TestSandboxAbuse::anApplicationKeepsOneUploadOfEachKind()
{
    SandboxRun run;
    Session session = run.client().signIn("0931000001", "012361000001");
    run.client().post(unselectPath, nullptr, session.token);
    for (int retake = 0; retake < 5; ++retake) {
        QCOMPARE(uploadFront(run.client(), sampleJpeg(), session.token).code(), std::string("00"));
    }
    QCOMPARE(run.storedFiles().size(), 1);
    QCOMPARE(run.client().upload(backPath, sampleJpeg(), "back.jpeg", "file/jpeg", session.token).code(),
             std::string("00"));
    QCOMPARE(run.client().upload(backPath, sampleJpeg(), "back.jpeg", "file/jpeg", session.token).code(),
             std::string("00"));
    QCOMPARE(run.storedFiles().size(), 2);
}

void TestSandboxAbuse::uploadsEndWithStepThree()
{
    SandboxRun run;
    const Session owner = ownerAtLiveness(run.client(), "0931000002", "012361000002", false);
    const QStringList stored = run.storedFiles();
    QCOMPARE(stored.size(), 3);
    for (const char *path : {frontPath, backPath}) {
        const Reply late = run.client().upload(path, sampleJpeg(), "late.jpeg", "file/jpeg", owner.token);
        QCOMPARE(late.envelopeStatus(), std::string("FAIL"));
        QCOMPARE(late.code(), std::string("STEP-03"));
    }
    QCOMPARE(run.client().upload(livenessPath, sampleMp4(), "liveness.mp4", "file/mp4", owner.token).code(),
             std::string("STEP-03"));
    QCOMPARE(run.storedFiles(), stored);
}

void TestSandboxAbuse::uploadsStopAtTheApplicationsBudget()
{
    SandboxRun run;
    const Session session = run.client().signIn("0931000003", "012361000003");
    run.client().post(unselectPath, nullptr, session.token);
    // Ten fronts of 10 MB fit the budget of 100 MiB; the eleventh does not, and is not written.
    const std::string large = jpegOfSize(10'000'000);
    for (int upload = 0; upload < 10; ++upload) {
        QCOMPARE(uploadFront(run.client(), large, session.token).code(), std::string("00"));
    }
    const QStringList stored = run.storedFiles();
    const Reply refused = uploadFront(run.client(), large, session.token);
    QCOMPARE(refused.status, 200);
    QCOMPARE(refused.code(), std::string("REQ-08"));
    QCOMPARE(run.storedFiles(), stored);
}

void TestSandboxAbuse::aPhoneChangeHandsOverNoPersonalData_data()
{
    QTest::addColumn<bool>("phoneAccount");
    QTest::addColumn<QString>("resumesAt");
    // "3-0" opens the step-three hub; "1" the account number screen, since that account number
    // was the earlier phone's.
    QTest::newRow("regular account") << false << "3-0";
    QTest::newRow("the phone as account number") << true << "1";
}

void TestSandboxAbuse::aPhoneChangeHandsOverNoPersonalData()
{
    QFETCH(bool, phoneAccount);
    QFETCH(QString, resumesAt);
    SandboxRun run;
    const std::string pid = "012361000004";
    const Session owner = ownerAtLiveness(run.client(), "0931000004", pid, phoneAccount);
    QCOMPARE(run.client().get(getLeadPath, owner.token).data().at("fullName").get<std::string>(),
             std::string("NGUYỄN VĂN AN"));

    const Reply taken = takeOver(run.client(), "0931000005", pid);
    QCOMPARE(taken.code(), std::string("00"));
    QCOMPARE(QString::fromStdString(taken.data().at("lastStep").get<std::string>()), resumesAt);
    const std::string newToken = taken.data().at("jwt");

    const Reply lead = run.client().get(getLeadPath, newToken);
    QCOMPARE(lead.code(), std::string("00"));
    for (const char *key : {"fullName", "dob", "residentialAddress", "residentialWardCode", "pidIssueDate"}) {
        QVERIFY2(lead.data().at(key).get<std::string>().empty(), key);
    }
    QVERIFY(run.client().get(leadInfoPath, newToken).data().at("accountNumber").get<std::string>() !=
            std::string("0931000004"));
    QVERIFY(run.storedFiles().isEmpty());
    for (const char *path : {getLeadPath, leadInfoPath, cardInfoPath}) {
        const Reply old = run.client().get(path, owner.token);
        QCOMPARE(old.status, 401);
        QCOMPARE(old.code(), std::string("AUTH-01"));
    }
    QCOMPARE(run.client().get("/contract?token=" + owner.token).status, 401);
}

void TestSandboxAbuse::completionEndsEveryToken()
{
    SandboxRun run;
    const std::string phone = "0931000006";
    const Session session = ownerAtLiveness(run.client(), phone, "012361000006", false);
    QCOMPARE(run.client()
                 .post("/user-api/lead-auth/private/api/additional/information", personalForm(), session.token)
                 .code(),
             std::string("00"));
    QCOMPARE(run.client().post("/user-api/lead-auth/private/api/stepFourSubmit", servicesForm(), session.token).code(),
             std::string("00"));
    QCOMPARE(run.client().post("/user-api/lead-auth/private/api/registerOTP", nullptr, session.token).code(),
             std::string("00"));
    const Reply finished =
        run.client().post("//user-api/lead-auth/private/api/confirmOTP",
                          {{"sessionToConfirmed", session.sessionToConfirmed}, {"otp", otp}}, session.token);
    QCOMPARE(finished.code(), std::string("00"));

    // Refused exactly as a token that was never valid is.
    const Reply forged = run.client().get(getLeadPath, "not.a.token");
    for (const char *path : {getLeadPath, leadInfoPath, cardInfoPath}) {
        const Reply old = run.client().get(path, session.token);
        QCOMPARE(old.status, forged.status);
        QCOMPARE(old.code(), forged.code());
        QCOMPARE(old.message(), forged.message());
    }
    QCOMPARE(run.client().get("/contract?token=" + session.token).status, 401);
}

void TestSandboxAbuse::textsAreLimitedPerPhone()
{
    SandboxRun run;
    // A new ID number per register made a new session, and each texted the same phone.
    const std::string phone = "0931000007";
    for (int id = 0; id < 10; ++id) {
        QCOMPARE(run.client().registerPhone(phone, "0123620000" + std::to_string(10 + id)).code(),
                 std::string("LEAD-01"));
    }
    QCOMPARE(run.client().registerPhone(phone, "012362000099").code(), std::string("OTP-04"));
    QCOMPARE(run.client().registerPhone("0931000008", "012362000098").code(), std::string("LEAD-01"));
    run.stop();
    const std::string &log = run.log();
    std::size_t texts = 0;
    for (auto at = log.find("SMS to " + phone); at != std::string::npos; at = log.find("SMS to " + phone, at + 1)) {
        ++texts;
    }
    QCOMPARE(texts, std::size_t{10});
}

void TestSandboxAbuse::textsAreLimitedPerClientAddress()
{
    SandboxRun run;
    for (int customer = 0; customer < 30; ++customer) {
        const std::string suffix = std::to_string(100 + customer);
        QCOMPARE(registerFrom("127.0.0.2", run.port(), "0932000" + suffix, "012363000" + suffix).code(),
                 std::string("LEAD-01"));
    }
    QCOMPARE(registerFrom("127.0.0.2", run.port(), "0932000999", "012363000999").code(), std::string("OTP-04"));
    QCOMPARE(registerFrom("127.0.0.3", run.port(), "0932000999", "012363000999").code(), std::string("LEAD-01"));
}

void TestSandboxAbuse::wrongCodesLockOnlyTheGuessersPhone()
{
    SandboxRun run;
    const std::string pid = "012364000001";
    const std::string ownerPhone = "0933000001";
    const std::string guesser = "0933000002";
    run.client().signIn(ownerPhone, pid);
    run.client().registerPhone(guesser, pid);
    const Reply changing = run.client().post(updatePhonePath, SandboxClient::stepOneBody(guesser, pid));
    const std::string session = changing.data().at("sessionToConfirmed");
    Reply guessed;
    for (int guess = 0; guess < 5; ++guess) {
        guessed = run.client().confirm(guesser, pid, session, wrongOtp(otp));
    }
    QCOMPARE(guessed.code(), std::string("OTP-04"));
    QCOMPARE(run.client().post(updatePhonePath, SandboxClient::stepOneBody(guesser, pid)).code(),
             std::string("OTP-04"));

    const Reply owner = run.client().registerPhone(ownerPhone, pid);
    QCOMPARE(owner.code(), std::string("LEAD-09"));
    QCOMPARE(run.client().confirm(ownerPhone, pid, owner.data().at("sessionToConfirmed"), otp).code(),
             std::string("00"));
}

void TestSandboxAbuse::interruptedUploadsAreSweptAtStart()
{
    SandboxRun run;
    const Session session = run.client().signIn("0931000009", "012361000009");
    run.client().post(unselectPath, nullptr, session.token);
    uploadFront(run.client(), sampleJpeg(), session.token);
    const QStringList kept = run.storedFiles();
    QCOMPARE(kept.size(), 1);
    run.stop();

    // What a kill leaves: a file half written, and one written whole whose record never was.
    const QString files = run.path("abuse.db.files");
    for (const QString name :
         {"0123456789abcdef0123456789abcdef.jpg.part", "fedcba9876543210fedcba9876543210.mp4", "notes.txt"}) {
        QFile file(files + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("left over");
    }
    QVERIFY(run.start());
    QCOMPARE(run.storedFiles(), QStringList(kept) << "notes.txt");
}

void TestSandboxAbuse::anOversizedHeadGetsItsStatus_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("status");
    const QByteArray filler(40 * 1024, 'a');
    QTest::newRow("request line") << "GET /" + filler + " HTTP/1.1\r\nHost: x\r\n\r\n" << 414;
    QTest::newRow("header line") << "GET /tutorial HTTP/1.1\r\nHost: x\r\nX-Filler: " + filler + "\r\n\r\n" << 431;
}

void TestSandboxAbuse::anOversizedHeadGetsItsStatus()
{
    QFETCH(QByteArray, head);
    QFETCH(int, status);
    SandboxRun run;
    RawConnection connection("127.0.0.1", run.port());
    connection.send(head.toStdString());
    const std::string answer = connection.readUntilClosed(10s);
    QVERIFY(connection.closedByPeer());
    QCOMPARE(RawConnection::statusOf(answer), status);
    const auto body = nlohmann::json::parse(RawConnection::bodyOf(answer), nullptr, false);
    QCOMPARE(QString::fromStdString(body.value("code", "")), QString("REQ-03"));
}

void TestSandboxAbuse::tokenSubjectsAreReadStrictly_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<int>("status");
    QTest::newRow("the application's id") << "1" << 200;
    QTest::newRow("digits then letters") << "1abc" << 401;
    QTest::newRow("leading zero") << "01" << 401;
    QTest::newRow("sign") << "+1" << 401;
    QTest::newRow("blank first") << " 1" << 401;
    QTest::newRow("decimal point") << "1.0" << 401;
    QTest::newRow("past any id") << "99999999999999999999" << 401;
}

void TestSandboxAbuse::tokenSubjectsAreReadStrictly()
{
    QFETCH(QString, subject);
    QFETCH(int, status);
    SandboxRun run;
    run.client().signIn("0931000010", "012361000010");
    const std::string token = signedToken(
        {{"sub", subject.toStdString()}, {"ver", 0}, {"iat", 1}, {"exp", 4'000'000'000LL}, {"jti", "abuse"}});
    QCOMPARE(run.client().get(getLeadPath, token).status, status);
}

void TestSandboxAbuse::everyRequestHasOneLogLineWithoutSecrets()
{
    SandboxRun run;
    const Session session = run.client().signIn("0931000011", "012361000011");
    const Reply lead = run.client().get(getLeadPath, session.token);
    run.client().get("/contract?token=" + session.token);
    run.stop();

    std::vector<nlohmann::json> lines;
    std::istringstream log(run.log());
    for (std::string line; std::getline(log, line);) {
        if (line.starts_with("SMS to ")) {
            continue;
        }
        QVERIFY2(line.find(session.token) == std::string::npos, line.c_str());
        QVERIFY2(line.find(otp) == std::string::npos, line.c_str());
        lines.push_back(nlohmann::json::parse(line));
    }
    // register, the code looked up, confirm, get-lead, the contract page
    QCOMPARE(lines.size(), std::size_t{5});
    const std::vector<std::string> keys{"time", "client", "method", "path", "status", "durationMs", "requestId"};
    for (const auto &line : lines) {
        std::vector<std::string> present;
        for (const auto &[key, value] : line.items()) {
            present.push_back(key);
        }
        std::sort(present.begin(), present.end());
        auto expected = keys;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(present, expected);
        QCOMPARE(line.at("client").get<std::string>(), std::string("127.0.0.1"));
    }
    // A line is written once its answer has gone, on the connection's own thread, so the next
    // request's line may come first.
    const auto linesFor = [&](const std::string &path) {
        std::vector<nlohmann::json> found;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                     [&](const nlohmann::json &line) { return line.at("path").get<std::string>() == path; });
        return found;
    };
    const std::vector<nlohmann::json> leadLines = linesFor(getLeadPath);
    QCOMPARE(leadLines.size(), std::size_t{1});
    QCOMPARE(leadLines[0].at("status").get<int>(), 200);
    QCOMPARE(leadLines[0].at("requestId").get<std::string>(), lead.field("requestId"));
    QCOMPARE(linesFor("/contract").size(), std::size_t{1});
}

void TestSandboxAbuse::servesHttpsWithTheCertificateItPins()
{
    SandboxRun run({"--tls"});
    QCOMPARE(run.said().size(), 2);
    const QString pinLine = run.said().front();
    QVERIFY2(pinLine.startsWith("tls pin sha256/"), qPrintable(pinLine));
    QVERIFY(run.baseUrl().starts_with("https://127.0.0.1:"));
    QCOMPARE(pinLine.mid(8).toStdString(), pinOfCertificateFile(run.path("tls-certificate.pem")));
    struct stat key {};
    QCOMPARE(::stat(run.path("tls-key.pem").toLocal8Bit().constData(), &key), 0);
    QCOMPARE(key.st_mode & 0777, 0600u);

    // The client trusts only that certificate and checks the address it names.
    QCOMPARE(run.client().registerPhone("0931000012", "012361000012").code(), std::string("LEAD-01"));
    httplib::Client plain("127.0.0.1", run.port());
    plain.set_read_timeout(5);
    QVERIFY(!plain.Get("/tutorial"));

    run.stop();
    QVERIFY(run.start({"--tls"}));
    QCOMPARE(run.said().front(), pinLine);
    QCOMPARE(run.client().registerPhone("0931000012", "012361000012").code(), std::string("LEAD-01"));
}

QTEST_GUILESS_MAIN(TestSandboxAbuse)
#include "tst_sandbox_abuse.moc"
