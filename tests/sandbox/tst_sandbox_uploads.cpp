// Document pictures and the liveness video: only real files, in step order, stored under the
// sandbox's own names; the reading returns the configured identity, by default the footage's card.
#include "sandbox_harness.h"
#include "specimen_card.h"

#include <QDir>
#include <QtTest>

using json = nlohmann::ordered_json;

namespace {
std::vector<std::string> storedFiles(const SandboxHarness &sandbox)
{
    std::vector<std::string> names;
    for (const QString &name : QDir(QString::fromStdString(sandbox.filesDirectory())).entryList(QDir::Files)) {
        names.push_back(name.toStdString());
    }
    return names;
}

std::vector<std::string> keysOf(const json &object)
{
    std::vector<std::string> keys;
    for (const auto &item : object.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

Session readyForUploads(SandboxHarness &sandbox, const std::string &phone, const std::string &pid)
{
    Session session = sandbox.signIn(phone, pid);
    sandbox.post(selectPath, {{"accountNumber", phone}, {"isPhone", true}}, session.token);
    return session;
}
} // namespace

class TestSandboxUploads : public QObject {
    Q_OBJECT

private slots:
    void acceptsRealFilesInOrder();
    void refusesWhatIsNotTheRightMedia_data();
    void refusesWhatIsNotTheRightMedia();
    void refusesOversizedAndMalformedRequests();
    void keepsStepOrder();
    void readsTheConfiguredIdentity();
    void readsWhatTheFootageCardPrints();
    void refusesTheNextLivenessChecksWhenAsked();
};

void TestSandboxUploads::acceptsRealFilesInOrder()
{
    SandboxHarness sandbox;
    const Session session = readyForUploads(sandbox, "0915000001", "012348000001");

    const Reply front = sandbox.upload(frontPath, sampleJpeg(), "front.jpeg", "file/jpeg", session.token);
    QCOMPARE(front.status, 200);
    QCOMPARE(front.envelopeStatus(), std::string("SUCCESS"));
    QCOMPARE(keysOf(front.data()), (std::vector<std::string>{"pid",
                                                             "name",
                                                             "dob",
                                                             "doe",
                                                             "address",
                                                             "message",
                                                             "code",
                                                             "croppedImage",
                                                             "home",
                                                             "nationality",
                                                             "phone",
                                                             "requestId",
                                                             "residentialDistrict",
                                                             "residentialDistrictCode",
                                                             "residentialProvince",
                                                             "residentialProvinceCode",
                                                             "residentialStreet",
                                                             "residentialWard",
                                                             "residentialWardCode",
                                                             "sessionId",
                                                             "sex",
                                                             "type",
                                                             "typeNew"}));
    QCOMPARE(front.data().at("pid").get<std::string>(), std::string("012348000001"));
    QVERIFY(front.data().at("code").is_number_integer());
    QCOMPARE(front.data().at("residentialWard").get<std::string>(), std::string("Phường Hàng Bạc"));

    const Reply back = sandbox.upload(backPath, sampleJpeg(), "back.jpeg", "file/jpeg", session.token);
    QCOMPARE(back.envelopeStatus(), std::string("SUCCESS"));
    QCOMPARE(keysOf(back.data()), (std::vector<std::string>{"issueDate", "issueLoc", "type"}));
    QCOMPARE(back.data().at("type").get<std::string>(), std::string("chip_back"));

    const Reply liveness = sandbox.upload(livenessPath, sampleMp4(), "liveness.mp4", "file/mp4", session.token);
    QCOMPARE(liveness.envelopeStatus(), std::string("SUCCESS"));
    QCOMPARE(keysOf(liveness.data()), (std::vector<std::string>{"issueDate", "issueLoc"}));

    const auto files = storedFiles(sandbox);
    QCOMPARE(files.size(), std::size_t{3});
    for (const auto &name : files) {
        QVERIFY2(name.find("front") == std::string::npos && name.find("liveness") == std::string::npos, name.c_str());
    }
    QCOMPARE(sandbox.signIn("0915000001", "012348000001").confirmData.at("lastStep").get<std::string>(),
             std::string("3-3"));
}

void TestSandboxUploads::refusesWhatIsNotTheRightMedia_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("code");

    const std::string jpeg = sampleJpeg();
    const std::string mp4 = sampleMp4();
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QTest::newRow("PNG as front") << frontPath << png << "DOC-01";
    QTest::newRow("JPEG magic only") << frontPath << QByteArray("\xff\xd8\xff\xe0garbage that is no jpeg") << "DOC-01";
    QTest::newRow("truncated JPEG") << frontPath << QByteArray::fromStdString(jpeg.substr(0, jpeg.size() / 2))
                                    << "DOC-01";
    QTest::newRow("empty file") << frontPath << QByteArray() << "DOC-01";
    QTest::newRow("text as front") << frontPath << QByteArray("<html>not a picture</html>") << "DOC-01";
    QTest::newRow("MP4 without moov") << livenessPath
                                      << QByteArray::fromStdString(mp4Box("ftyp", "isom\0\0\0\0isom") +
                                                                   mp4Box("mdat", "data"))
                                      << "LIV-02";
    QTest::newRow("box size past the end")
        << livenessPath << QByteArray::fromStdString(mp4.substr(0, mp4.size() - 10)) << "LIV-02";
    QTest::newRow("JPEG as liveness") << livenessPath << QByteArray::fromStdString(jpeg) << "LIV-02";
}

void TestSandboxUploads::refusesWhatIsNotTheRightMedia()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, code);
    SandboxHarness sandbox;
    const Session session = readyForUploads(sandbox, "0915000002", "012348000002");
    if (path == livenessPath) {
        sandbox.upload(frontPath, sampleJpeg(), "front.jpeg", "file/jpeg", session.token);
        sandbox.upload(backPath, sampleJpeg(), "back.jpeg", "file/jpeg", session.token);
    }
    const std::size_t before = storedFiles(sandbox).size();
    const Reply reply =
        sandbox.upload(path.toStdString(), bytes.toStdString(), "front.jpeg", "file/jpeg", session.token);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.envelopeStatus(), std::string("FAIL"));
    QCOMPARE(QString::fromStdString(reply.code()), code);
    QVERIFY(!reply.message().empty());
    QCOMPARE(storedFiles(sandbox).size(), before);
}

void TestSandboxUploads::refusesOversizedAndMalformedRequests()
{
    SandboxHarness sandbox;
    const Session session = readyForUploads(sandbox, "0915000003", "012348000003");
    std::string huge = sampleJpeg();
    huge.insert(2, std::string(11 * 1024 * 1024, '\0'));
    const Reply oversized = sandbox.upload(frontPath, huge, "front.jpeg", "file/jpeg", session.token);
    QCOMPARE(oversized.status, 413);
    QCOMPARE(oversized.envelopeStatus(), std::string("FAIL"));

    const Reply wrongField = [&] {
        httplib::Client client("127.0.0.1", sandbox.server().port());
        httplib::MultipartFormDataItems items{{"picture", sampleJpeg(), "front.jpeg", "file/jpeg"}};
        auto result = client.Post(frontPath, SandboxHarness::headers(session.token), items);
        Reply reply;
        reply.status = result->status;
        reply.body = json::parse(result->body, nullptr, false);
        return reply;
    }();
    QCOMPARE(wrongField.status, 400);
    QCOMPARE(wrongField.envelopeStatus(), std::string("FAIL"));

    const Reply notMultipart = sandbox.post(frontPath, {{"file", "front"}}, session.token);
    QCOMPARE(notMultipart.status, 400);

    // A hostile file name changes nothing about where the file goes.
    const Reply named = sandbox.upload(frontPath, sampleJpeg(), "../../../tmp/evil.jpg", "file/jpeg", session.token);
    QCOMPARE(named.envelopeStatus(), std::string("SUCCESS"));
    for (const auto &name : storedFiles(sandbox)) {
        QVERIFY(name.find("evil") == std::string::npos);
    }
}

void TestSandboxUploads::keepsStepOrder()
{
    SandboxHarness sandbox;
    const Session session = sandbox.signIn("0915000004", "012348000004");
    QCOMPARE(sandbox.upload(frontPath, sampleJpeg(), "front.jpeg", "file/jpeg", session.token).code(),
             std::string("STEP-01"));
    sandbox.post(selectPath, {{"accountNumber", "0915000004"}, {"isPhone", true}}, session.token);
    QCOMPARE(sandbox.upload(backPath, sampleJpeg(), "back.jpeg", "file/jpeg", session.token).code(),
             std::string("STEP-01"));
    QCOMPARE(sandbox.upload(livenessPath, sampleMp4(), "liveness.mp4", "file/mp4", session.token).code(),
             std::string("STEP-01"));
    // A refused first picture still records that step three has begun.
    sandbox.upload(frontPath, "not a picture", "front.jpeg", "file/jpeg", session.token);
    QCOMPARE(sandbox.signIn("0915000004", "012348000004").confirmData.at("lastStep").get<std::string>(),
             std::string("3-0"));
}

void TestSandboxUploads::readsTheConfiguredIdentity()
{
    SandboxHarness sandbox;
    const Reply configured = sandbox.send("PUT", "/dev/identity",
                                          json{{"forPid", "123456780"},
                                               {"name", "TRẦN THỊ BÍCH NGỌC"},
                                               {"sex", "Nữ"},
                                               {"wardCode", "76003"},
                                               {"street", "Số 5 Lê Duẩn"}}
                                              .dump(),
                                          {{"Content-Type", "application/json"}});
    QCOMPARE(configured.status, 200);
    const Session session = readyForUploads(sandbox, "0915000005", "123456780");
    const Reply front = sandbox.upload(frontPath, sampleJpeg(), "front.jpeg", "file/jpeg", session.token);
    QCOMPARE(front.data().at("name").get<std::string>(), std::string("TRẦN THỊ BÍCH NGỌC"));
    QCOMPARE(front.data().at("residentialProvinceCode").get<std::string>(), std::string("79"));
    QCOMPARE(front.data().at("residentialWard").get<std::string>(), std::string("Phường Bến Nghé"));
    QCOMPARE(front.data().at("address").get<std::string>(),
             std::string("Số 5 Lê Duẩn, Phường Bến Nghé, Quận 1, Thành phố Hồ Chí Minh"));
    QCOMPARE(sandbox.upload(backPath, sampleJpeg(), "back.jpeg", "file/jpeg", session.token)
                 .data()
                 .at("type")
                 .get<std::string>(),
             std::string("old_back"));

    // A card whose number differs from the registered one is refused.
    sandbox.send("PUT", "/dev/identity", json{{"forPid", "012348000006"}, {"pid", "012348999999"}}.dump(),
                 {{"Content-Type", "application/json"}});
    const Session other = readyForUploads(sandbox, "0915000006", "012348000006");
    QCOMPARE(sandbox.upload(frontPath, sampleJpeg(), "front.jpeg", "file/jpeg", other.token).code(),
             std::string("DOC-02"));

    const Reply badWard = sandbox.send("PUT", "/dev/identity", json{{"forPid", "1"}, {"wardCode", "x"}}.dump(),
                                       {{"Content-Type", "application/json"}});
    QCOMPARE(badWard.status, 400);
}

// The virtual camera's card prints the number the walk registers and the lines below it; its reading, unconfigured,
// must answer with the same lines, the address composed of a street and a ward code as the card prints it whole.
void TestSandboxUploads::readsWhatTheFootageCardPrints()
{
    namespace card = ekyc::specimen_card;
    SandboxHarness sandbox;
    const Session session = readyForUploads(sandbox, "0915000008", card::idNumber);
    const Reply front = sandbox.upload(frontPath, sampleJpeg(), "front.jpeg", "file/jpeg", session.token);
    QCOMPARE(front.envelopeStatus(), std::string("SUCCESS"));
    const json printed{{"pid", card::idNumber},
                       {"name", card::fullName},
                       {"dob", card::dateOfBirth},
                       {"doe", card::dateOfExpiry},
                       {"sex", card::sex},
                       {"nationality", card::nationality},
                       {"home", card::placeOfOrigin},
                       {"address", card::placeOfResidence}};
    // Named, so that a line that differs says which it is.
    for (const auto &[key, value] : printed.items()) {
        QCOMPARE(QString::fromStdString(key + ": " + front.data().value(key, std::string())),
                 QString::fromStdString(key + ": " + value.get<std::string>()));
    }
    const Reply back = sandbox.upload(backPath, sampleJpeg(), "back.jpeg", "file/jpeg", session.token);
    QCOMPARE(back.data().at("issueDate").get<std::string>(), std::string(card::dateOfIssue));
    QCOMPARE(back.data().at("issueLoc").get<std::string>(), std::string(card::issuedBy));
}

void TestSandboxUploads::refusesTheNextLivenessChecksWhenAsked()
{
    SandboxHarness sandbox;
    const Session session = readyForUploads(sandbox, "0915000007", "012348000007");
    sandbox.upload(frontPath, sampleJpeg(), "front.jpeg", "file/jpeg", session.token);
    sandbox.upload(backPath, sampleJpeg(), "back.jpeg", "file/jpeg", session.token);
    QCOMPARE(
        sandbox.send("POST", "/dev/liveness", R"({"refuseNext":2})", {{"Content-Type", "application/json"}}).status,
        200);
    for (int i = 0; i < 2; ++i) {
        const Reply refused = sandbox.upload(livenessPath, sampleMp4(), "liveness.mp4", "file/mp4", session.token);
        QCOMPARE(refused.envelopeStatus(), std::string("FAIL"));
        QCOMPARE(refused.code(), std::string("LIV-01"));
    }
    QCOMPARE(sandbox.upload(livenessPath, sampleMp4(), "liveness.mp4", "file/mp4", session.token).envelopeStatus(),
             std::string("SUCCESS"));
}

QTEST_GUILESS_MAIN(TestSandboxUploads)
#include "tst_sandbox_uploads.moc"
