#include "apis/step_three_uploads.h"
#include "decoding_table.h"
#include "support/api_test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace ekyc;

namespace {
using decoding::decodes;
using decoding::fails;

const QString generic = QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau");

const QHash<QString, decoding::Decoder> models{
    {"front", decoding::reencoded<CaptureFrontResponseModel>},
    {"back", decoding::reencoded<CaptureBackResponseModel>},
    {"liveness", decoding::reencoded<CaptureLivenessResponseModel>},
};

// What a state holder needs of any of the three answers.
struct UploadOutcome {
    QString status;
    bool accepted = false;
};

struct Upload {
    QByteArray target;
    QByteArray fileName;
    std::function<TaskOutcome<UploadOutcome>(ApiHelper &, const QString &)> run;
};

template <typename Model> TaskOutcome<UploadOutcome> judged(QCoro::Task<Model> task)
{
    TaskOutcome<Model> outcome = outcomeOf(std::move(task));
    TaskOutcome<UploadOutcome> judgement{std::nullopt, outcome.error, outcome.decodeError};
    if (outcome.value) {
        if constexpr (std::is_same_v<Model, CaptureLivenessResponseModel>)
            judgement.value = UploadOutcome{outcome.value->status, outcome.value->isAccepted()};
        else
            judgement.value = UploadOutcome{outcome.value->status, !outcome.value->isRefused()};
    }
    return judgement;
}

const QHash<QString, Upload> uploadCalls{
    {"front",
     {"/user-api/lead-auth/private/api/pid/front", "front.jpeg",
      [](ApiHelper &api, const QString &file) { return judged(uploadDocumentFront(api, file)); }}},
    {"back",
     {"/user-api/lead-auth/private/api/pid/back", "back.jpeg",
      [](ApiHelper &api, const QString &file) { return judged(uploadDocumentBack(api, file)); }}},
    {"liveness",
     {"/user-api/lead-auth/private/api/pid/liveness", "liveness.mp4",
      [](ApiHelper &api, const QString &file) { return judged(uploadLivenessVideo(api, file)); }}},
};
// A file to upload; the transport's own tests look at its bytes on the wire.
QString capture(const QTemporaryDir &dir)
{
    const QString path = dir.filePath("capture");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("bytes") != 5)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}
} // namespace

class StepThreeUploadsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decoding_data()
    {
        decoding::addColumns();
        decodes("front: what the service read", "front",
                R"({"status":"SUCCESS","data":{"pid":"079201001234","name":"NGUYỄN VĂN A","dob":"01/02/1990",)"
                R"("doe":"01/02/2030","address":"12 Lê Lợi, Quận 1","message":"Đọc thành công","code":0,)"
                R"("croppedImage":"","home":"","nationality":"Việt Nam","phone":"","requestId":"",)"
                R"("residentialDistrict":"","residentialDistrictCode":"","residentialProvince":"",)"
                R"("residentialProvinceCode":"","residentialStreet":"","residentialWard":"",)"
                R"("residentialWardCode":"","sessionId":"","sex":"Nam","type":"new","typeNew":""}})",
                R"({"status":"SUCCESS","data":{"pid":"079201001234","name":"NGUYỄN VĂN A","dob":"01/02/1990",)"
                R"("doe":"01/02/2030","address":"12 Lê Lợi, Quận 1","message":"Đọc thành công"}})");
        decodes("front: without data, nothing read", "front", R"({"status":"SUCCESS"})",
                R"({"status":"SUCCESS","data":{"pid":"","name":"","dob":"","doe":"","address":"","message":""}})");
        decodes("front: null values", "front", R"({"message":null,"data":{"name":null,"code":null}})",
                R"({"message":"","data":{"name":""}})");
        fails("front: a kept text as number", "front", R"({"data":{"pid":79201001234}})", "pid");
        fails("front: code as text", "front", R"({"data":{"code":"0"}})", "code");
        fails("front: an unread text as flag", "front", R"({"data":{"sex":true}})", "sex");
        fails("front: data as text", "front", R"({"data":"ok"})", "data");

        decodes("back: issue and kind", "back",
                R"({"status":"SUCCESS","data":{"issueDate":"10/10/2021","issueLoc":"Cục Cảnh sát","type":"old_back"}})",
                R"({"data":{"issueDate":"10/10/2021","issueLoc":"Cục Cảnh sát","type":"old_back"}})");
        decodes("back: without data", "back", "{}", R"({"status":"","data":{"issueDate":"","issueLoc":"","type":""}})");
        fails("back: type as number", "back", R"({"data":{"type":2}})", "type");

        decodes("liveness: its data is only checked", "liveness",
                R"({"status":"SUCCESS","message":"Khớp","data":{"issueDate":"","issueLoc":""}})",
                R"({"status":"SUCCESS","message":"Khớp"})");
        decodes("liveness: null data", "liveness", R"({"data":null})", R"({"status":""})");
        fails("liveness: issueLoc as number", "liveness", R"({"data":{"issueLoc":1}})", "issueLoc");
        fails("liveness: status as number", "liveness", R"({"status":1})", "status");
    }

    void decoding() { decoding::verifyRow(models); }

    // Each side has its own rule: the front ignores case, the back does not, and the video
    // counts only when it is a clear success.
    void outcomeRules_data()
    {
        QTest::addColumn<QString>("upload");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("front FAIL") << "front"
                                    << "FAIL" << false;
        QTest::newRow("front fail in lower case") << "front"
                                                  << "fail" << false;
        QTest::newRow("front Fail") << "front"
                                    << "Fail" << false;
        QTest::newRow("front SUCCESS") << "front"
                                       << "SUCCESS" << true;
        QTest::newRow("front without status") << "front"
                                              << "" << true;
        QTest::newRow("back FAIL") << "back"
                                   << "FAIL" << false;
        QTest::newRow("back fail in lower case") << "back"
                                                 << "fail" << true;
        QTest::newRow("back without status") << "back"
                                             << "" << true;
        QTest::newRow("liveness SUCCESS") << "liveness"
                                          << "SUCCESS" << true;
        QTest::newRow("liveness success in lower case") << "liveness"
                                                        << "success" << false;
        QTest::newRow("liveness FAIL") << "liveness"
                                       << "FAIL" << false;
        QTest::newRow("liveness without status") << "liveness"
                                                 << "" << false;
    }

    void outcomeRules()
    {
        QFETCH(QString, upload);
        QFETCH(QString, status);
        QFETCH(bool, accepted);
        const wire::Json answer{{"status", status.toStdString()}};
        if (upload == u"front")
            QCOMPARE(!CaptureFrontResponseModel::fromJson(answer).isRefused(), accepted);
        else if (upload == u"back")
            QCOMPARE(!CaptureBackResponseModel::fromJson(answer).isRefused(), accepted);
        else
            QCOMPARE(CaptureLivenessResponseModel::fromJson(answer).isAccepted(), accepted);
    }

    void livenessRefusalMessage_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the service's message")
            << QByteArray(R"({"status":"FAIL","message":"Video quá ngắn"})") << "Video quá ngắn";
        QTest::newRow("empty message") << QByteArray(R"({"status":"FAIL","message":""})")
                                       << "Không nhận diện được khuôn mặt, vui lòng thử lại";
        QTest::newRow("no message") << QByteArray(R"({"status":""})")
                                    << "Không nhận diện được khuôn mặt, vui lòng thử lại";
    }

    void livenessRefusalMessage()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, shown);
        QCOMPARE(CaptureLivenessResponseModel::fromJson(wire::parseObject(answer)).refusalMessage(), shown);
    }

    // The answer is judged by its status whatever the status code; the transport alone toasts.
    void uploads_data()
    {
        QTest::addColumn<QString>("upload");
        QTest::addColumn<int>("statusCode");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QList<ShownToast>>("toasts");
        for (const char *upload : {"front", "back", "liveness"}) {
            const QString name = QString::fromLatin1(upload);
            QTest::addRow("%s accepted", upload)
                << name << 200 << QByteArray(R"({"status":"SUCCESS","data":{}})") << true << QList<ShownToast>{};
            QTest::addRow("%s refused with status code 200", upload)
                << name << 200 << QByteArray(R"({"status":"FAIL","message":"Ảnh mờ"})") << false << QList<ShownToast>{};
            QTest::addRow("%s refused with status code 500", upload)
                << name << 500 << QByteArray(R"({"status":"FAIL","message":"Lỗi"})") << false
                << QList<ShownToast>{{generic, true}};
        }
        QTest::newRow("back: lower-case fail with status code 400 still counts as accepted")
            << "back" << 400 << QByteArray(R"({"status":"fail"})") << true << QList<ShownToast>{{generic, true}};
    }

    void uploads()
    {
        QFETCH(QString, upload);
        QFETCH(int, statusCode);
        QFETCH(QByteArray, answer);
        QFETCH(bool, accepted);
        QFETCH(QList<ShownToast>, toasts);
        ApiFixture f;
        f.store.write("JWT", "tok.en");
        const QTemporaryDir dir;
        const QString file = capture(dir);
        f.server.expect("POST", uploadCalls[upload].target, {statusCode, answer});

        const TaskOutcome<UploadOutcome> outcome = uploadCalls[upload].run(f.api, file);
        QVERIFY2(outcome.value, qPrintable(outcome.error));
        QCOMPARE(outcome.value->accepted, accepted);
        QCOMPARE(f.toastsShown(), toasts);
        const RecordedRequest &sent = f.server.requests().at(0);
        QVERIFY2(sent.body.contains("filename=\"" + uploadCalls[upload].fileName + "\""), sent.body);
        QCOMPARE(sent.header("Authorization"), "Bearer tok.en");
    }

    void undecodableAnswerFails_data()
    {
        QTest::addColumn<QString>("upload");
        QTest::addColumn<int>("statusCode");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("front: an error page") << "front" << 502 << QByteArray("<html>Bad Gateway</html>");
        QTest::newRow("back: a list") << "back" << 200 << QByteArray("[]");
        QTest::newRow("liveness: a wrong type") << "liveness" << 200 << QByteArray(R"({"message":false})");
    }

    void undecodableAnswerFails()
    {
        QFETCH(QString, upload);
        QFETCH(int, statusCode);
        QFETCH(QByteArray, answer);
        ApiFixture f;
        const QTemporaryDir dir;
        const QString file = capture(dir);
        f.server.expect("POST", uploadCalls[upload].target, {statusCode, answer});
        const TaskOutcome<UploadOutcome> outcome = uploadCalls[upload].run(f.api, file);
        QVERIFY(!outcome.value);
        QVERIFY2(outcome.decodeError, qPrintable(outcome.error));
        // Told once: by the transport for the status code, or here for the answer.
        QCOMPARE(f.toastsShown(), (QList<ShownToast>{{FailureReporter::genericMessage, true}}));
    }
};

QTEST_GUILESS_MAIN(StepThreeUploadsTest)
#include "tst_step_three_uploads.moc"
