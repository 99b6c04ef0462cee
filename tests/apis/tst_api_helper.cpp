#include "apis/api_helper.h"
#include "apis/device_info.h"
#include "apis/endpoint_call.h"
#include "apis/models/json_codec.h"
#include "support/api_test_support.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace ekyc;

Q_DECLARE_METATYPE(ekyc::Exchange)

namespace {
const QByteArray success = R"({"status":"SUCCESS","code":"OK","message":"Thành công"})";
const QString generic = QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau");
const QList<QByteArray> ownHeaderNames{"Content-Type", "clientId", "partnerCode", "campaignCode",
                                       "deviceType",   "lang",     "channel",     "Authorization"};

// The headers this module sets, as they went on the wire (Qt adds Host, User-Agent, ...).
HeaderList ownHeaders(const RecordedRequest &request)
{
    HeaderList headers;
    for (const auto &[name, value] : request.headers) {
        if (ownHeaderNames.contains(name))
            headers.append({QString::fromUtf8(name), QString::fromUtf8(value)});
    }
    return headers;
}

// An answer with these envelope keys whose "data" nests 25 000 lists deep: 50 KB.
QByteArray deeplyNested(const QByteArray &envelope)
{
    constexpr int levels = 25000;
    return "{" + envelope + R"(,"data":)" + QByteArray("[").repeated(levels) + QByteArray("]").repeated(levels) + "}";
}

HeaderList withContentType(HeaderList headers, const QString &contentType)
{
    headers.first().second = contentType;
    return headers;
}

struct MultipartPart {
    QByteArray head;
    QByteArray content;
};

// Splits a multipart body at its boundary; each part is "head CRLF CRLF content".
QList<MultipartPart> multipartParts(const QByteArray &body, const QByteArray &boundary)
{
    QList<MultipartPart> parts;
    const QByteArray delimiter = "--" + boundary;
    if (!body.startsWith(delimiter) || !body.endsWith(delimiter + "--\r\n"))
        return parts;
    qsizetype at = delimiter.size() + 2;
    for (qsizetype next; (next = body.indexOf("\r\n" + delimiter, at)) >= 0; at = next + delimiter.size() + 4) {
        const QByteArray part = body.mid(at, next - at);
        const qsizetype split = part.indexOf("\r\n\r\n");
        parts.append({part.left(split), part.mid(split + 4)});
    }
    return parts;
}

} // namespace

class ApiHelperTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void headerSets_data()
    {
        QTest::addColumn<HeaderList>("stored");
        QTest::addColumn<bool>("ios");
        QTest::addColumn<QVariant>("deviceIdentifier"); // null: the lookup yields nothing
        QTest::addColumn<HeaderList>("expected");
        QTest::addColumn<QVariant>("storedDeviceType"); // after the requests; null: absent
        QTest::addColumn<int>("lookups");

        const HeaderList hostValues{{"PARTNER_CODE", "P01"}, {"CAMPAIGN_CODE", "C01"}, {"DEVICE_TYPE", "Pixel 7"}};
        QTest::newRow("token: eight entries, Authorization last")
            << (hostValues + HeaderList{{"JWT", "tok.en"}}) << false << QVariant()
            << HeaderList{{"Content-Type", "application/json"},
                          {"clientId", "MOBILE_KMW/android"},
                          {"partnerCode", "P01"},
                          {"campaignCode", "C01"},
                          {"deviceType", "Pixel 7"},
                          {"lang", "vi"},
                          {"channel", "SDK"},
                          {"Authorization", "Bearer tok.en"}}
            << QVariant("Pixel 7") << 0;
        const HeaderList withoutToken{{"Content-Type", "application/json"},
                                      {"clientId", "MOBILE_KMW/android"},
                                      {"partnerCode", "P01"},
                                      {"campaignCode", "C01"},
                                      {"lang", "vi"},
                                      {"channel", "SDK"},
                                      {"deviceType", "Pixel 7"}};
        QTest::newRow("no token: seven entries, deviceType last")
            << hostValues << false << QVariant() << withoutToken << QVariant("Pixel 7") << 0;
        QTest::newRow("empty token counts as none") << (hostValues + HeaderList{{"JWT", ""}}) << false << QVariant()
                                                    << withoutToken << QVariant("Pixel 7") << 0;
        QTest::newRow("iOS client identifier") << hostValues << true << QVariant()
                                               << HeaderList{{"Content-Type", "application/json"},
                                                             {"clientId", "MOBILE_KMW/ios"},
                                                             {"partnerCode", "P01"},
                                                             {"campaignCode", "C01"},
                                                             {"lang", "vi"},
                                                             {"channel", "SDK"},
                                                             {"deviceType", "Pixel 7"}}
                                               << QVariant("Pixel 7") << 0;

        const auto bareHost = [](const QString &deviceType) {
            return HeaderList{{"Content-Type", "application/json"},
                              {"clientId", "MOBILE_KMW/android"},
                              {"partnerCode", ""},
                              {"campaignCode", ""},
                              {"lang", "vi"},
                              {"channel", "SDK"},
                              {"deviceType", deviceType}};
        };
        QTest::newRow("partner and campaign absent are sent empty")
            << HeaderList{{"DEVICE_TYPE", "Pixel 7"}} << false << QVariant() << bareHost("Pixel 7")
            << QVariant("Pixel 7") << 0;
        QTest::newRow("device type absent: looked up once, then stored")
            << HeaderList{} << false << QVariant("SM-S918B") << bareHost("SM-S918B") << QVariant("SM-S918B") << 1;
        QTest::newRow("empty stored device type counts as present")
            << HeaderList{{"DEVICE_TYPE", ""}} << false << QVariant("SM-S918B") << bareHost("") << QVariant("") << 0;
        QTest::newRow("lookup yields nothing: empty, nothing stored")
            << HeaderList{} << false << QVariant() << bareHost("") << QVariant() << 2;
        QTest::newRow("lookup yields an empty text: empty, nothing stored")
            << HeaderList{} << false << QVariant("") << bareHost("") << QVariant() << 2;
    }

    // Asked twice, as two requests would: the second shows what the first left in the store.
    void headerSets()
    {
        QFETCH(HeaderList, stored);
        QFETCH(bool, ios);
        QFETCH(QVariant, deviceIdentifier);
        QFETCH(HeaderList, expected);
        QFETCH(QVariant, storedDeviceType);
        QFETCH(int, lookups);
        ApiFixture f;
        f.settings.platform = ios ? Platform::Ios : Platform::Android;
        for (const auto &[key, value] : stored)
            f.store.write(key, value);
        if (!deviceIdentifier.isNull())
            f.deviceInfo.identifier = deviceIdentifier.toString();

        QCOMPARE(f.api.getHeader(), expected);
        QCOMPARE(f.api.getHeaderFileUPload(), withContentType(expected, "multipart/form-data"));
        QCOMPARE(f.deviceInfo.lookups, lookups);
        const std::optional<QString> deviceType = f.store.read("DEVICE_TYPE");
        QCOMPARE(deviceType.has_value(), !storedDeviceType.isNull());
        if (deviceType)
            QCOMPARE(*deviceType, storedDeviceType.toString());
    }

    // The order and the empty values must survive QNetworkAccessManager.
    void headersGoOnTheWireInOrder_data() { headerSets_data(); }
    void headersGoOnTheWireInOrder()
    {
        QFETCH(HeaderList, stored);
        QFETCH(bool, ios);
        QFETCH(QVariant, deviceIdentifier);
        QFETCH(HeaderList, expected);
        ApiFixture f;
        f.settings.platform = ios ? Platform::Ios : Platform::Android;
        for (const auto &[key, value] : stored)
            f.store.write(key, value);
        if (!deviceIdentifier.isNull())
            f.deviceInfo.identifier = deviceIdentifier.toString();
        f.server.expect("POST", "/lead", {200, success});
        f.server.expect("GET", "/lead", {200, success});

        QVERIFY(outcomeOf(f.api.post("lead", QByteArray("{}"))).value);
        QVERIFY(outcomeOf(f.api.get("lead")).value);
        QCOMPARE(f.server.requests().size(), 2);
        QCOMPARE(ownHeaders(f.server.requests().at(0)), expected);
        QCOMPARE(ownHeaders(f.server.requests().at(1)), expected);
    }

    void storedTokenIsSentByLaterRequests()
    {
        ApiFixture f;
        f.server.expect("POST", "/a", {200, success});
        f.server.expect("POST", "/b", {200, success});
        QVERIFY(outcomeOf(f.api.post("a")).value);
        f.store.write("JWT", "issued.after.otp");
        QVERIFY(outcomeOf(f.api.post("b")).value);
        QVERIFY(!f.server.requests().at(0).hasHeader("Authorization"));
        QCOMPARE(f.server.requests().at(1).header("Authorization"), "Bearer issued.after.otp");
    }

    // The address is the base URL and the path as they are. On the wire, Qt's HTTP stack
    // collapses a doubled "/" right after the host (it would read as an authority), so the
    // service receives a single one there; a doubled "/" further on is sent as is.
    void redirectsStayWithinTheServiceOrigin_data()
    {
        QTest::addColumn<bool>("sameOrigin");
        QTest::newRow("same origin: followed with the token") << true;
        QTest::newRow("other origin: refused, the token stays") << false;
    }

    void redirectsStayWithinTheServiceOrigin()
    {
        QFETCH(bool, sameOrigin);
        ApiFixture f;
        RecordingServer elsewhere;
        f.store.write("JWT", "tok.en");
        const QString target = (sameOrigin ? f.server.baseUrl() : elsewhere.baseUrl()) + "moved";
        f.server.expect("POST", "/lead", {307, {}, {{"Location", target.toLatin1()}}});
        if (sameOrigin)
            f.server.expect("POST", "/moved", {200, success});

        const TaskOutcome<HttpResponse> outcome = outcomeOf(f.api.post("lead", QByteArray("{}")));
        QCOMPARE(outcome.value.has_value(), sameOrigin);
        QCOMPARE(f.server.pendingAnswers(), 0);
        QVERIFY(elsewhere.requests().isEmpty());
        if (sameOrigin)
            QCOMPARE(f.server.requests().at(1).header("Authorization"), "Bearer tok.en");
    }

    void addressIsBaseUrlFollowedByPath_data()
    {
        QTest::addColumn<QString>("baseSuffix");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("plain path") << ""
                                    << "user-api/lead-auth/public/api/register"
                                    << QByteArray("/user-api/lead-auth/public/api/register");
        QTest::newRow("leading slash doubles")
            << ""
            << "/user-api/lead-auth/public/api/confirmOTP" << QByteArray("/user-api/lead-auth/public/api/confirmOTP");
        QTest::newRow("base URL with a path") << "gateway/"
                                              << "/x?hasBranch=true" << QByteArray("/gateway//x?hasBranch=true");
    }

    void addressIsBaseUrlFollowedByPath()
    {
        QFETCH(QString, baseSuffix);
        QFETCH(QString, path);
        QFETCH(QByteArray, target);
        ApiFixture f;
        f.settings.baseUrl += baseSuffix;
        f.settings.developmentBuild = true;
        const QString address = f.server.baseUrl() + baseSuffix + path;
        QCOMPARE(f.api.getUrl(), f.server.baseUrl() + baseSuffix);
        f.server.expect("GET", target, {200, success});
        f.server.expect("POST", target, {200, success});
        const LogCapture log;
        QVERIFY(outcomeOf(f.api.get(path)).value);
        QVERIFY(outcomeOf(f.api.post(path)).value);
        QCOMPARE(log.apiLines().value(0), QStringLiteral("API_REQUEST: ") + address);
        QCOMPARE(log.apiLines().value(2), QStringLiteral("API_REQUEST: ") + address);
    }

    // The transport hands every answer back as it came; what it means is judged once, by
    // answerOf(), and told once.
    void answersAreToldOnce_data()
    {
        QTest::addColumn<Exchange>("exchange");
        QTest::addColumn<int>("statusCode");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("returned");
        QTest::addColumn<QList<ShownToast>>("toasts");
        const QByteArray fail = R"({"status":"FAIL","message":"Không tìm thấy"})";
        const ShownToast refusal{"Không tìm thấy", true};
        const ShownToast failed{generic, false};
        QTest::newRow("POST 200 SUCCESS: none") << Exchange::Send << 200 << success << true << QList<ShownToast>{};
        QTest::newRow("POST 200 FAIL: the answer's message, returned")
            << Exchange::Send << 200 << fail << true << QList<ShownToast>{refusal};
        QTest::newRow("POST 200 without status: none")
            << Exchange::Send << 200 << QByteArray("{}") << true << QList<ShownToast>{};
        QTest::newRow("POST 500 FAIL: the generic message, not the answer's, then the call's")
            << Exchange::Send << 500 << fail << false << QList<ShownToast>{{generic, true}, failed};
        QTest::newRow("POST 502 SUCCESS: the generic message, then the call's")
            << Exchange::Send << 502 << success << false << QList<ShownToast>{{generic, true}, failed};
        QTest::newRow("POST 404 empty object: the generic message, then the call's")
            << Exchange::Send << 404 << QByteArray("{}") << false << QList<ShownToast>{{generic, true}, failed};
        QTest::newRow("GET 200 FAIL: the answer's message, returned")
            << Exchange::Read << 200 << fail << true << QList<ShownToast>{refusal};
        QTest::newRow("GET 500 SUCCESS: the call's only")
            << Exchange::Read << 500 << success << false << QList<ShownToast>{failed};
        QTest::newRow("GET 500 FAIL: the answer's message, then the call's")
            << Exchange::Read << 500 << fail << false << QList<ShownToast>{refusal, failed};
        QTest::newRow("upload 200 FAIL: the screen's to judge")
            << Exchange::Upload << 200 << QByteArray(R"({"status":"FAIL","message":"Ảnh mờ"})") << true
            << QList<ShownToast>{};
        QTest::newRow("upload 413 FAIL: the generic message, the answer still judged")
            << Exchange::Upload << 413 << QByteArray(R"({"status":"FAIL","message":"Ảnh quá lớn"})") << true
            << QList<ShownToast>{{generic, true}};
        QTest::newRow("upload 200 not JSON: the generic message")
            << Exchange::Upload << 200 << QByteArray("accepted") << false << QList<ShownToast>{{generic, true}};
    }

    void answersAreToldOnce()
    {
        QFETCH(Exchange, exchange);
        QFETCH(int, statusCode);
        QFETCH(QByteArray, body);
        QFETCH(bool, returned);
        QFETCH(QList<ShownToast>, toasts);
        ApiFixture f;
        QTemporaryDir dir;
        const QString file = dir.filePath("liveness.mp4");
        writeFile(file, "mp4");
        const QByteArray sent = R"({"a":1})";
        f.server.expect(exchange == Exchange::Read ? "GET" : "POST", "/x", {statusCode, body});
        const TaskOutcome<BaseResponseModel> outcome =
            outcomeOf(answerOf<BaseResponseModel>(f.api, exchange,
                                                  exchange == Exchange::Read   ? f.api.get("x")
                                                  : exchange == Exchange::Send ? f.api.post("x", sent)
                                                                               : f.api.upload("x", file, "front")));
        QCOMPARE(bool(outcome.value), returned);
        QCOMPARE(f.toastsShown(), toasts);
        if (exchange == Exchange::Send)
            QCOMPARE(f.server.requests().at(0).body, sent);
    }

    // Nothing in such an answer can be shown: the customer gets the generic message, once.
    void unusableAnswerFailsWithTheGenericToast_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("statusCode");
        QTest::addColumn<QByteArray>("body");
        for (const char *method : {"GET", "POST"}) {
            QTest::addRow("%s: HTML error page", method)
                << QByteArray(method) << 502 << QByteArray("<html>Bad Gateway</html>");
            QTest::addRow("%s: 503 with an empty body", method) << QByteArray(method) << 503 << QByteArray();
            QTest::addRow("%s: JSON list", method) << QByteArray(method) << 200 << QByteArray(R"([{"status":"FAIL"}])");
            QTest::addRow("%s: empty body", method) << QByteArray(method) << 200 << QByteArray();
            QTest::addRow("%s: not UTF-8", method)
                << QByteArray(method) << 200 << QByteArray("{\"status\":\"FAIL\",\"message\":\"\xff\xfe\"}");
            QTest::addRow("%s: status of another type", method)
                << QByteArray(method) << 200 << QByteArray(R"({"status":false})");
            QTest::addRow("%s: nested 25 000 levels deep", method)
                << QByteArray(method) << 200 << deeplyNested(R"("status":"SUCCESS")");
        }
    }

    void unusableAnswerFailsWithTheGenericToast()
    {
        QFETCH(QByteArray, method);
        QFETCH(int, statusCode);
        QFETCH(QByteArray, body);
        ApiFixture f;
        f.server.expect(method, "/x", {statusCode, body});
        const TaskOutcome<BaseResponseModel> outcome =
            outcomeOf(method == "GET" ? getForModel<BaseResponseModel>(f.api, f.api.get("x"))
                                      : postForModel<BaseResponseModel>(f.api, "x", std::nullopt));
        QVERIFY(!outcome.value);
        QVERIFY2(outcome.decodeError, qPrintable(outcome.error));
        QCOMPARE(f.toastsShown(), (QList<ShownToast>{{generic, true}}));
    }

    void unreachableServiceFailsWithTheGenericToast_data()
    {
        QTest::addColumn<QString>("call");
        for (const char *call : {"get", "getNoLog", "post", "upload"})
            QTest::newRow(call) << QString::fromLatin1(call);
    }

    void unreachableServiceFailsWithTheGenericToast()
    {
        QFETCH(QString, call);
        ApiFixture f;
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        f.settings.baseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
        closed.close();
        const QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("front.jpg"));
        writeFile(file, QByteArrayLiteral("\xff\xd8 picture"));
        const Exchange exchange = call.startsWith(u"get") ? Exchange::Read
                                  : call == u"post"       ? Exchange::Send
                                                          : Exchange::Upload;
        const TaskOutcome<BaseResponseModel> outcome =
            outcomeOf(answerOf<BaseResponseModel>(f.api, exchange,
                                                  call == u"get"        ? f.api.get("x")
                                                  : call == u"getNoLog" ? f.api.getNoLog("x")
                                                  : call == u"post"     ? f.api.post("x", QByteArray("{}"))
                                                                        : f.api.upload("x", file, "front")));
        QVERIFY(!outcome.value);
        QVERIFY(!outcome.error.isEmpty());
        QVERIFY(!outcome.decodeError);
        QCOMPARE(f.toastsShown(), (QList<ShownToast>{{generic, true}}));
    }

    // Nothing is sent when the headers cannot be built; the server fails the test otherwise.
    void storeFailureFailsBeforeSending_data()
    {
        QTest::addColumn<bool>("failReads");
        QTest::addColumn<QString>("operation");
        for (const char *operation : {"get", "post", "upload"}) {
            QTest::addRow("unreadable store: %s", operation) << true << QString::fromLatin1(operation);
            QTest::addRow("device type cannot be written: %s", operation) << false << QString::fromLatin1(operation);
        }
    }

    void storeFailureFailsBeforeSending()
    {
        QFETCH(bool, failReads);
        QFETCH(QString, operation);
        ApiFixture f;
        QTemporaryDir dir;
        const QString file = dir.filePath("front.jpg");
        writeFile(file, "jpeg");
        f.deviceInfo.identifier = "SM-S918B";
        f.store.failReads = failReads;
        f.store.failWrites = true;
        const TaskOutcome<HttpResponse> outcome = outcomeOf(operation == u"get"    ? f.api.get("x")
                                                            : operation == u"post" ? f.api.post("x")
                                                                                   : f.api.upload("x", file, "front"));
        QVERIFY(!outcome.value);
        QVERIFY(outcome.error.contains("store"));
        QVERIFY(f.server.requests().isEmpty());
    }

    void upload_data()
    {
        QTest::addColumn<bool>("video");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("disposition");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("document front") << false << "front" << QByteArray("/user-api/lead-auth/private/api/pid/front")
                                        << QByteArray(R"(form-data; name="file"; filename="front.jpeg")")
                                        << QByteArray("file/jpeg");
        QTest::newRow("document back") << false << "back" << QByteArray("/user-api/lead-auth/private/api/pid/back")
                                       << QByteArray(R"(form-data; name="file"; filename="back.jpeg")")
                                       << QByteArray("file/jpeg");
        QTest::newRow("liveness video") << true << "" << QByteArray("/user-api/lead-auth/private/api/pid/liveness")
                                        << QByteArray(R"(form-data; name="file"; filename="liveness.mp4")")
                                        << QByteArray("file/mp4");
    }

    void upload()
    {
        QFETCH(bool, video);
        QFETCH(QString, name);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, disposition);
        QFETCH(QByteArray, contentType);
        ApiFixture f;
        f.store.write("JWT", "tok.en");
        f.store.write("DEVICE_TYPE", "Pixel 7");
        QTemporaryDir dir;
        const QString file = dir.filePath("capture.bin");
        const QByteArray bytes = QByteArrayLiteral("\xff\xd8\x00"
                                                   "binary\r\n--not a boundary\xff\xd9");
        writeFile(file, bytes);
        f.server.expect("POST", target, {200, success});

        const TaskOutcome<HttpResponse> outcome =
            outcomeOf(video ? f.api.uploadVideo(file) : f.api.upload(QString::fromLatin1(target.mid(1)), file, name));
        QVERIFY2(outcome.value, qPrintable(outcome.error));
        const RecordedRequest &sent = f.server.requests().at(0);

        // The header set keeps its order; only Content-Type gains the boundary.
        const HeaderList headers = ownHeaders(sent);
        const QString sentContentType = headers.first().second;
        QVERIFY2(sentContentType.startsWith(u"multipart/form-data; boundary="), qPrintable(sentContentType));
        QCOMPARE(withContentType(headers, "multipart/form-data"), f.api.getHeaderFileUPload());
        QByteArray boundary = sentContentType.mid(int(qstrlen("multipart/form-data; boundary="))).toLatin1();
        if (boundary.startsWith('"') && boundary.endsWith('"'))
            boundary = boundary.mid(1, boundary.size() - 2);
        QVERIFY(!boundary.isEmpty());

        const QList<MultipartPart> parts = multipartParts(sent.body, boundary);
        QCOMPARE(parts.size(), 1);
        QVERIFY2(parts[0].head.contains("Content-Disposition: " + disposition), parts[0].head);
        QVERIFY2(parts[0].head.contains("Content-Type: " + contentType), parts[0].head);
        QCOMPARE(parts[0].content, bytes);
    }

    // The figure follows the bytes that went out: while the service takes nothing in, it stays
    // below 100 however long one waits; it climbs once the service reads on.
    void uploadProgressFollowsTheBody()
    {
        ApiFixture f;
        QTemporaryDir dir;
        const QString file = dir.filePath("liveness.mp4");
        // Larger than what the system buffers between the two ends of a loopback connection.
        writeFile(file, QByteArray(32 * 1024 * 1024, 'v'));
        f.server.pauseReading(true);
        f.server.expect("POST", "/user-api/lead-auth/private/api/pid/liveness", {200, success});
        QObject receiver;
        QList<int> told;
        QCoro::Task<HttpResponse> upload = f.api.uploadVideo(file, {&receiver, [&](int percent) { told << percent; }});
        QTRY_VERIFY(!told.isEmpty());
        QVERIFY2(told.last() < 100, qPrintable(QString::number(told.last())));

        f.server.pauseReading(false);
        const TaskOutcome<HttpResponse> outcome = outcomeOf(std::move(upload));
        QVERIFY2(outcome.value, qPrintable(outcome.error));
        QCOMPARE(told.last(), 100);
        QVERIFY(std::is_sorted(told.begin(), told.end(), std::less_equal<>()) && told.size() > 2);
    }

    void missingUploadFileFailsBeforeSending()
    {
        ApiFixture f;
        QTemporaryDir dir;
        const TaskOutcome<HttpResponse> outcome = outcomeOf(f.api.upload("x", dir.filePath("gone.jpg"), "front"));
        QVERIFY(!outcome.value);
        QVERIFY(outcome.error.contains("gone.jpg"));
        QVERIFY(f.server.requests().isEmpty());
    }

    void diagnosticLinesNeverCarryTheToken_data()
    {
        QTest::addColumn<bool>("developmentBuild");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("lines");
        const QByteArray confirmAnswer =
            R"({"status":"SUCCESS","message":"OK","data":{"id":7,"jwt":"new.secret.jwt","lastStep":"2"}})";
        QTest::newRow("post: new token in the answer")
            << true << "post" << confirmAnswer
            << QStringList{
                   "API_REQUEST: %1confirm", R"(API_REQUEST: {"otp":"[REDACTED]"})",
                   R"(API_RESPONSE: {"status":"SUCCESS","message":"OK","data":{"id":7,"jwt":"[REDACTED]","lastStep":"2"}})",
                   "API_RESPONSE: OK"};
        QTest::newRow("get: stored token echoed in a message")
            << true << "get"
            << QByteArray(R"({"status":"SUCCESS","message":"Bearer stored.secret.jwt","accessToken":"x"})")
            << QStringList{
                   "API_REQUEST: %1confirm",
                   R"(API_RESPONSE: {"status":"SUCCESS","message":"Bearer [REDACTED]","accessToken":"[REDACTED]"})"};
        QTest::newRow("get: new tokens in a list")
            << true << "get"
            << QByteArray(
                   R"({"status":"SUCCESS","sessions":[{"jwt":"new.secret.a"},[{"refreshToken":"new.secret.b"}]]})")
            << QStringList{
                   "API_REQUEST: %1confirm",
                   R"(API_RESPONSE: {"status":"SUCCESS","sessions":[{"jwt":"[REDACTED]"},[{"refreshToken":"[REDACTED]"}]]})"};
        QTest::newRow("get: stored token in a body that is not JSON")
            << true << "get" << QByteArray("token stored.secret.jwt expired")
            << QStringList{"API_REQUEST: %1confirm", "API_RESPONSE: token [REDACTED] expired"};
        QTest::newRow("upload: only the answer")
            << true << "upload" << confirmAnswer
            << QStringList{
                   R"(API_RESPONSE: {"status":"SUCCESS","message":"OK","data":{"id":7,"jwt":"[REDACTED]","lastStep":"2"}})"};
        // Such an answer is refused before anything walks it; its text is not written either, since
        // no token in it can be found without walking it.
        const QByteArray deepAnswer = deeplyNested(R"("status":"SUCCESS","message":"OK","jwt":"new.secret.jwt")");
        const QString deepLine =
            QStringLiteral("API_RESPONSE: [REDACTED: nested deeper than %1 levels]").arg(wire::maxNesting);
        QTest::newRow("get: answer nested too deeply")
            << true << "get" << deepAnswer << QStringList{"API_REQUEST: %1confirm", deepLine};
        QTest::newRow("post: answer nested too deeply")
            << true << "post" << deepAnswer
            << QStringList{"API_REQUEST: %1confirm", R"(API_REQUEST: {"otp":"[REDACTED]"})"};
        QTest::newRow("upload: answer nested too deeply") << true << "upload" << deepAnswer << QStringList{deepLine};
        QTest::newRow("release build: no lines") << false << "post" << confirmAnswer << QStringList{};
    }

    void diagnosticLinesNeverCarryTheToken()
    {
        QFETCH(bool, developmentBuild);
        QFETCH(QString, operation);
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, lines);
        ApiFixture f;
        f.settings.developmentBuild = developmentBuild;
        f.store.write("JWT", "stored.secret.jwt");
        QTemporaryDir dir;
        const QString file = dir.filePath("front.jpg");
        writeFile(file, "jpeg");
        f.server.expect(operation == u"get" ? "GET" : "POST", "/confirm", {200, answer});

        std::optional<LogCapture> log(std::in_place);
        const TaskOutcome<HttpResponse> outcome =
            outcomeOf(operation == u"get"    ? f.api.get("confirm")
                      : operation == u"post" ? f.api.post("confirm", QByteArray(R"({"otp":"123456"})"))
                                             : f.api.upload("confirm", file, "front"));
        const QStringList written = log->apiLines();
        const QList<LogCapture::Line> everything = log->lines();
        log.reset();
        Q_UNUSED(outcome); // a body that is not JSON fails get(), after its answer was logged
        QCOMPARE(f.server.requests().at(0).header("Authorization"), "Bearer stored.secret.jwt");

        for (const LogCapture::Line &line : everything)
            QVERIFY2(!line.message.contains("secret"), qPrintable(line.message));
        for (QString &line : lines)
            line.replace("%1", f.server.baseUrl());
        QCOMPARE(written, lines);
    }

    void systemDeviceInfo_data()
    {
        QTest::addColumn<bool>("ios");
        QTest::addColumn<QVariant>("productName"); // null: no such file
        QTest::addColumn<QVariant>("expected");    // null: nothing
        QTest::newRow("desktop: the product name, trimmed")
            << false << QVariant("  Latitude 7420\n") << QVariant("Latitude 7420");
        QTest::newRow("desktop: blank product name") << false << QVariant(" \n") << QVariant();
        QTest::newRow("desktop: unreadable product name") << false << QVariant() << QVariant();
    }

    void systemDeviceInfo()
    {
        QFETCH(bool, ios);
        QFETCH(QVariant, productName);
        QFETCH(QVariant, expected);
        QTemporaryDir dir;
        const QString file = dir.filePath("product_name");
        if (!productName.isNull())
            writeFile(file, productName.toString().toUtf8());
        SystemDeviceInfo info(ios ? Platform::Ios : Platform::Desktop, file);
        const std::optional<QString> identifier = info.deviceIdentifier();
        QCOMPARE(identifier.has_value(), !expected.isNull());
        if (identifier)
            QCOMPARE(*identifier, expected.toString());
    }

    // iOS names the hardware, not whatever the firmware file says.
    void iosDeviceInfoIsTheMachineIdentifier()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("product_name");
        writeFile(file, "Latitude 7420");
        const std::optional<QString> identifier = SystemDeviceInfo(Platform::Ios, file).deviceIdentifier();
        QVERIFY(identifier && !identifier->isEmpty());
        QVERIFY(*identifier != u"Latitude 7420");
    }

private:
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
};

QTEST_GUILESS_MAIN(ApiHelperTest)
#include "tst_api_helper.moc"
