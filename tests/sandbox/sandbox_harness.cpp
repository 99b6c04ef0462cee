#include "sandbox_harness.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

SandboxHarness::SandboxHarness() : SandboxHarness([](sandbox::SandboxConfig &) {}) {}

SandboxHarness::SandboxHarness(const std::function<void(sandbox::SandboxConfig &)> &adjust) : m_adjust(adjust)
{
    startServer();
}

// m_server is the last member declared and so the first destroyed, which keeps the clock, the log
// and the directory alive while the server shuts down. Keep it last.
SandboxHarness::~SandboxHarness() = default;

void SandboxHarness::startServer()
{
    sandbox::SandboxConfig config;
    config.databasePath = databasePath();
    config.filesDirectory = filesDirectory();
    config.secret = "a fixed secret for the tests only";
    config.clock = &m_clock;
    config.logSink = [this](const std::string &line) {
        std::lock_guard lock(m_logMutex);
        m_log += line + "\n";
    };
    config.threads = 32;
    // The concurrency tests are many clients on 127.0.0.1; the cap per address has tests of its own.
    config.limits.connectionsPerAddress = config.threads;
    // Every test's customers text from 127.0.0.1 too; the limits on texts have tests of their own.
    config.otp.smsPerAddress = 1 << 30;
    m_adjust(config);
    m_server = std::make_unique<sandbox::Sandbox>(config);
    m_server->start();
    setBaseUrl(m_server->baseUrl());
}

void SandboxHarness::restart()
{
    // The old server must be gone before the new one is built on the same database; assigning in
    // startServer alone would let the two overlap. The port may change, so read it again from
    // server() afterwards.
    m_server.reset();
    startServer();
}

std::string SandboxHarness::logText() const
{
    std::lock_guard lock(m_logMutex);
    return m_log;
}

std::string SandboxHarness::databasePath() const
{
    return m_dir.filePath("sandbox.db").toStdString();
}

std::string SandboxHarness::filesDirectory() const
{
    return m_dir.filePath("files").toStdString();
}

httplib::Headers SandboxClient::headers(const std::string &token)
{
    httplib::Headers result{{"clientId", "MOBILE_KMW/android"},
                            {"partnerCode", ""},
                            {"campaignCode", ""},
                            {"lang", "vi"},
                            {"channel", "SDK"},
                            {"deviceType", "test"}};
    if (!token.empty()) {
        result.emplace("Authorization", "Bearer " + token);
    }
    return result;
}

httplib::Client SandboxClient::client() const
{
    // httplib takes scheme, host and port only, without the base URL's closing "/".
    httplib::Client client(m_baseUrl.ends_with('/') ? m_baseUrl.substr(0, m_baseUrl.size() - 1) : m_baseUrl);
    if (!m_caFile.empty()) {
        client.set_ca_cert_path(m_caFile.c_str());
        client.enable_server_certificate_verification(true);
    }
    return client;
}

Reply SandboxClient::send(const std::string &method, const std::string &path, const std::string &body,
                          const httplib::Headers &requestHeaders)
{
    httplib::Client client = this->client();
    client.set_read_timeout(30);
    httplib::Result result = method == "GET"      ? client.Get(path.c_str(), requestHeaders)
                             : method == "DELETE" ? client.Delete(path.c_str(), requestHeaders)
                             : method == "PUT"    ? client.Put(path.c_str(), requestHeaders, body, "")
                                                  : client.Post(path.c_str(), requestHeaders, body, "");
    Reply reply;
    if (!result) {
        reply.error = httplib::to_string(result.error());
        return reply;
    }
    reply.status = result->status;
    reply.raw = result->body;
    reply.contentType = result->get_header_value("Content-Type");
    reply.body = nlohmann::ordered_json::parse(result->body, nullptr, false);
    return reply;
}

Reply SandboxClient::postRaw(const std::string &path, const std::string &body, const std::string &contentType,
                             const std::string &token)
{
    auto requestHeaders = headers(token);
    requestHeaders.emplace("Content-Type", contentType);
    return send("POST", path, body, requestHeaders);
}

Reply SandboxClient::post(const std::string &path, const nlohmann::json &body, const std::string &token)
{
    return postRaw(path, body.is_null() ? std::string() : body.dump(), "application/json", token);
}

Reply SandboxClient::get(const std::string &path, const std::string &token)
{
    return send("GET", path, {}, headers(token));
}

Reply SandboxClient::upload(const std::string &path, const std::string &bytes, const std::string &fileName,
                            const std::string &contentType, const std::string &token)
{
    httplib::Client client = this->client();
    httplib::MultipartFormDataItems items{{"file", bytes, fileName, contentType}};
    auto result = client.Post(path.c_str(), headers(token), items);
    Reply reply;
    if (result) {
        reply.status = result->status;
        reply.raw = result->body;
        reply.body = nlohmann::ordered_json::parse(result->body, nullptr, false);
    }
    return reply;
}

nlohmann::json SandboxClient::stepOneBody(const std::string &phone, const std::string &pid)
{
    return {{"phone", phone}, {"pid", pid}, {"channel", "MOBILE_KMW/android"}, {"partnerCode", partnerKey}};
}

Reply SandboxClient::registerPhone(const std::string &phone, const std::string &pid)
{
    return post("/user-api/lead-auth/public/api/register", stepOneBody(phone, pid));
}

std::string SandboxClient::latestOtp(const std::string &phone)
{
    const Reply reply = get("/dev/otp?phone=" + phone);
    return reply.status == 200 ? reply.data().at("otp").get<std::string>() : std::string();
}

Reply SandboxClient::confirm(const std::string &phone, const std::string &pid, const std::string &session,
                             const std::string &otp)
{
    const nlohmann::json body{{"phone", phone},
                              {"pid", pid},
                              {"channel", "MOBILE_KMW/android"},
                              {"sessionToConfirmed", session},
                              {"otp", otp},
                              {"partnerCode", partnerKey}};
    return post(confirmPath, body);
}

Session SandboxClient::signIn(const std::string &phone, const std::string &pid)
{
    const Reply registered = registerPhone(phone, pid);
    Session session;
    if (registered.status != 200 || registered.envelopeStatus() != "SUCCESS") {
        return session;
    }
    session.sessionToConfirmed = registered.data().value("sessionToConfirmed", std::string());
    const Reply confirmed = confirm(phone, pid, session.sessionToConfirmed, latestOtp(phone));
    if (confirmed.status == 200 && confirmed.body.contains("data")) {
        session.confirmData = confirmed.data();
        session.token = confirmed.data().value("jwt", std::string());
    }
    return session;
}

int startSandboxProcess(QProcess &process, const QString &executable, const QStringList &arguments, QString &said)
{
    process.start(executable, arguments);
    if (!process.waitForStarted()) {
        said = "not started: " + process.errorString();
        return 0;
    }
    // qWaitFor keeps the event loop running, so the process object can collect output while
    // waiting up to 20 seconds for a whole line.
    if (!QTest::qWaitFor([&process] { return process.canReadLine(); }, 20000)) {
        said = "nothing on standard output";
        return 0;
    }
    said = QString::fromUtf8(process.readLine()).trimmed();
    static const QRegularExpression listening("^listening on http://127\\.0\\.0\\.1:(\\d+)/$");
    const auto match = listening.match(said);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

std::string wrongOtp(const std::string &otp)
{
    std::string wrong = otp;
    // Changes just the first digit and keeps the length, so the code stays well formed but never
    // equals the real one: "123456" becomes "223456" and "923456" becomes "023456". The code must
    // not be empty.
    wrong[0] = otp[0] == '9' ? '0' : static_cast<char>(otp[0] + 1);
    return wrong;
}

Session SandboxClient::throughStepThree(const std::string &phone, const std::string &pid,
                                        const std::string &accountNumber)
{
    Session session = signIn(phone, pid);
    const bool keepsPhone = accountNumber.empty();
    post(selectPath, {{"accountNumber", keepsPhone ? phone : accountNumber}, {"isPhone", keepsPhone}}, session.token);
    upload(frontPath, sampleJpeg(), "front.jpeg", "file/jpeg", session.token);
    upload(backPath, sampleJpeg(), "back.jpeg", "file/jpeg", session.token);
    upload(livenessPath, sampleMp4(), "liveness.mp4", "file/mp4", session.token);
    return session;
}

nlohmann::ordered_json personalForm()
{
    // The current address repeats the residential one, in agreement with isUseCurAddress; a test
    // that alters one side makes them differ.
    return {{"gender", "1"},
            {"isUSCitizen", false},
            {"residentialProvince", "Thành phố Hà Nội"},
            {"residentialProvinceCode", "01"},
            {"residentialDistrict", "Quận Hoàn Kiếm"},
            {"residentialDistrictCode", "002"},
            {"residentialWard", "Phường Hàng Bạc"},
            {"residentialWardCode", "00209"},
            {"residentialAddress", "Số 12 Hàng Bạc"},
            {"isUseCurAddress", true},
            {"currentProvince", "Thành phố Hà Nội"},
            {"currentDistrict", "Quận Hoàn Kiếm"},
            {"currentWard", "Phường Hàng Bạc"},
            {"currentProvinceCode", "01"},
            {"currentDistrictCode", "002"},
            {"currentWardCode", "00209"},
            {"currentAddress", "Số 12 Hàng Bạc"},
            {"uses", "SALARY"}};
}

nlohmann::ordered_json servicesForm(const ServicesChoice &choice)
{
    const bool card = choice.card;
    // Both flags are needed for an address: with card false, the receiveAtHome address fields stay
    // empty even if atHome is true. The branch fields are filled in either way.
    const bool home = card && choice.atHome;
    return {{"answerQuestion", card ? "Lê Thị Hoa" : ""},
            {"cardRegister", card ? "VISA_DEBIT" : ""},
            {"daoCode", "1234"},
            {"emailRegisterOrlune", "an.nguyen@example.vn"},
            {"isReceiveAtHome", choice.atHome},
            {"isRegisterCard", card},
            {"isRegisterCardVirtual", choice.virtualCard},
            {"receiveAtHomeDetail", home ? choice.homeDetail : ""},
            {"receiveAtHomeDistrict", home ? "Quận Hoàn Kiếm" : ""},
            {"receiveAtHomeDistrictCode", home ? "002" : ""},
            {"receiveAtHomeProvince", home ? "Thành phố Hà Nội" : ""},
            {"receiveAtHomeProvinceCode", home ? "01" : ""},
            {"receiveAtHomeWards", home ? "Phường Hàng Bạc" : ""},
            {"receiveAtHomeWardsCode", home ? "00209" : ""},
            {"receiveCardBranchCode", "SVK-HN-001"},
            {"secretQuestion", "SQM"},
            {"userNameRegisterOrlune", "an.nguyen_90"},
            {"receiveCardBranchAddress", "Số 12 Hàng Bài, Phường Hàng Bài, Quận Hoàn Kiếm, Thành phố Hà Nội"},
            {"receiveCardBranchProvince", "Thành phố Hà Nội"},
            {"receiveCardBranchProvinceCode", "01"},
            {"receiveCardBranchDistrict", "Quận Hoàn Kiếm"},
            {"receiveCardBranchDistrictCode", "002"},
            {"receiveCardBranchName", "Sorvik Chi nhánh Hoàn Kiếm"}};
}

nlohmann::ordered_json changed(nlohmann::ordered_json body, const std::string &key, const nlohmann::ordered_json &value)
{
    // A discarded value means removal, while a JSON null is stored as null, so tests can tell a
    // missing key from a null one. The body is a copy, so the caller's form stays as it was.
    if (value.is_discarded()) {
        body.erase(key);
    } else {
        body[key] = value;
    }
    return body;
}

std::string sampleJpeg()
{
    QImage image(64, 40, QImage::Format_RGB32);
    image.fill(QColor(20, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG")) {
        // Ends the run at once if Qt can't write JPEG, so uploads never go out with an empty
        // image.
        qFatal("cannot encode a JPEG");
    }
    return bytes.toStdString();
}

std::string mp4Box(const std::string &type, const std::string &payload)
{
    // The size counts its own 4 bytes and the 4 of the type, so `type` must be exactly four
    // characters. It's written high byte first: a payload of 4096 gives 4104, or 00 00 10 08.
    const auto size = static_cast<std::uint32_t>(payload.size() + 8);
    std::string box;
    for (int shift = 24; shift >= 0; shift -= 8) {
        box.push_back(static_cast<char>(size >> shift & 0xff));
    }
    return box + type + payload;
}

std::string sampleMp4()
{
    // The explicit length 4 keeps the zero bytes, which would otherwise end the string at once.
    // Boxes nest by passing one as the payload of another: mvhd takes 108 bytes, so moov takes
    // 116.
    return mp4Box("ftyp", std::string("isom") + std::string("\0\0\x02\0", 4) + "isomiso2mp41") +
           mp4Box("moov", mp4Box("mvhd", std::string(100, '\0'))) + mp4Box("mdat", std::string(4096, '\x5a'));
}
