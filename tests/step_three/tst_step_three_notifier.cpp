/*
 * Drives the step-three notifier through uploads of a document's front and back and checks what it
 * shows, sends, stores and opens. A Fixture joins the notifier to a scripted loopback server, a
 * recording navigator and a temporary picture folder. The usual test queues an answer with
 * server.expect, uploads a drawn picture, waits for the task, then compares the notifier's state,
 * the toasts and the opened routes. Conditions that hold only during an upload are sampled from
 * lambdas on the server's requestRecorded signal and the notifier's change signals, because they
 * are gone once the wait returns. Back tests may upload a front first, since the back review takes
 * its expiry from the front answer the notifier keeps.
 */
#include "ekyc/camera_types.h"
#include "ekyc/key_value_store.h"
#include "identity_checks/utils/jpeg_writer.h"
#include "shell/ekyc_module.h"
#include "shell/routes.h"
#include "step_three/ekyc_step_three_notifier.h"
#include "support/api_test_support.h"
#include "support/await_task.h"
#include "support/fake_camera.h"
#include "support/recording_shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <functional>
#include <map>

using namespace ekyc;

namespace {

// The text expected in both the toast and the error box when no answer can be judged. It is
// compared as a whole string, so a changed wording in the notifier must be changed here too.
const QString generic = QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau");
const QByteArray frontPath = "/user-api/lead-auth/private/api/pid/front";
const QByteArray backPath = "/user-api/lead-auth/private/api/pid/back";

enum class Side { Front, Back };

// Builds a service reply. An empty data object leaves the "data" key out altogether, so
// answer("SUCCESS") tests a reply with no data, while "message" is there even when empty.
QByteArray answer(const QString &status, const QJsonObject &data = {}, const QString &message = {})
{
    QJsonObject body{{"status", status}, {"message", message}};
    if (!data.isEmpty())
        body.insert("data", data);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// A document picture as a capture screen hands it over: RGBA, with enough drawn on it that two
// pictures of one size differ.
QImage picture(QSize size, QColor colour)
{
    // The text drawn is the colour's own name, so white and yellow pictures differ in their
    // letters as well as their fill. For a 320 by 200 picture the black block is 107 by 67,
    // because dividing a QSize rounds to the nearest whole number.
    QImage image(size, QImage::Format_RGBA8888);
    image.fill(colour);
    QPainter painter(&image);
    painter.fillRect(QRect(QPoint(8, 8), size / 3), Qt::black);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, colour.name());
    return image;
}

// The module's own encoding of a picture; that it is the picture is held by the encoder's test and by decoding
// what was sent.
QByteArray jpegAtFullQuality(const QImage &image)
{
    return encodeJpeg(image, 100);
}

// The one file part of a multipart body: what lies between its head and the closing boundary.
QByteArray filePartOf(const QByteArray &body)
{
    // The first blank line ends the part's head; the closing boundary is searched from the back
    // because JPEG bytes may themselves contain the same characters. In "--b\r\nH:
    // v\r\n\r\nJPG\r\n--b--\r\n" start is 9 and end is 16, so 3 bytes from position 13 are taken:
    // "JPG". A body without a head gives an empty array, which then fails the comparison with the
    // JPEG.
    const qsizetype start = body.indexOf("\r\n\r\n");
    const qsizetype end = body.lastIndexOf("\r\n--");
    return start < 0 || end < start ? QByteArray() : body.mid(start + 4, end - start - 4);
}

// Where the holder is told to keep its pictures.
enum class Folder { Private, Missing, AFile, None };

// What the holder showed at one moment.
struct Shown {
    // The values are copied out, so a snapshot taken in the middle of a request can still be
    // checked after the upload has cleared the notifier. fileBytes stays empty when there is no
    // file; fileExists tells that apart from an empty file.
    bool isLoading = false;
    bool isCaptured = false;
    QImage image;
    bool fileExists = false;
    QByteArray fileBytes;
};

// The step-three holder on a real transport that talks to a scripted loopback service.
struct Fixture : ApiFixture {
    // folderFor runs while the notifier is being built and may write into the temporary folder, so
    // folder has to be constructed by then. The declaration order of the members below sees to
    // that.
    explicit Fixture(Folder kind = Folder::Private)
        : notifier({api, navigator, toasts, links, folderFor(kind), settings.generalTermsUrl})
    {
    }

    QString folderFor(Folder kind)
    {
        // Missing names an entry that is never created. AFile creates an empty file and returns
        // its path, so anything written below that path must fail. None gives an empty path, as if
        // no private folder had been set.
        switch (kind) {
        case Folder::Private:
            return folder.path();
        case Folder::Missing:
            return folder.filePath("gone");
        case Folder::AFile: {
            QFile file(folder.filePath("a file"));
            if (!file.open(QIODevice::WriteOnly))
                qFatal("cannot write %s", qPrintable(file.fileName()));
            return file.fileName();
        }
        case Folder::None:
            return {};
        }
        Q_UNREACHABLE();
    }

    // This is the name on disk, ending in .jpg. The name sent in the multipart head ends in .jpeg,
    // so the two must not be swapped in a check.
    static QString fileName(Side side) { return side == Side::Front ? "front.jpg" : "back.jpg"; }
    static QByteArray path(Side side) { return side == Side::Front ? frontPath : backPath; }

    QCoro::Task<> start(Side side, const QImage &image)
    {
        return side == Side::Front ? notifier.uploadImageFront(image) : notifier.uploadImageBack(image);
    }
    // Waits for the task to end, so the lines after a call see the settled state. To look at the
    // state during an upload, connect a lambda before calling this.
    void upload(Side side, const QImage &image) { awaitTask(start(side, image)); }
    // Uploads the front and gets `reply` back.
    void uploadFront(const QByteArray &reply, const QImage &image = picture({320, 200}, Qt::white))
    {
        // The answer is queued before the upload starts, so it is ready when the request arrives.
        server.expect("POST", frontPath, {200, reply});
        upload(Side::Front, image);
    }

    Shown shown(Side side) const
    {
        // Opening the file doubles as the test for its existence. The lookup is in the fixture's
        // temporary folder itself, whichever Folder kind the notifier was given.
        QFile file(folder.filePath(fileName(side)));
        const bool exists = file.open(QIODevice::ReadOnly);
        return {notifier.isLoading(), side == Side::Front ? notifier.isCapturedFront() : notifier.isCapturedBack(),
                side == Side::Front ? notifier.capturedFrontImage() : notifier.capturedBackImage(), exists,
                exists ? file.readAll() : QByteArray()};
    }
    QString errorMessage(Side side) const
    {
        return side == Side::Front ? notifier.captureFrontCameraErrorMessage()
                                   : notifier.captureBackCameraErrorMessage();
    }
    bool isError(Side side) const
    {
        return side == Side::Front ? notifier.isCaptureFrontCameraError() : notifier.isCaptureBackCameraError();
    }
    // Fills the side's error box, as a refused picture would have.
    void showError(Side side)
    {
        // Gives the box a text that no scripted reply uses, so a test can tell an emptied or
        // rewritten box from an untouched one. Both setters emit changed, so call this before
        // counting redraws.
        if (side == Side::Front) {
            notifier.setCaptureFrontCameraErrorMessage("Ảnh bị mờ");
            notifier.setIsCaptureFrontCameraError(true);
        } else {
            notifier.setCaptureBackCameraErrorMessage("Ảnh bị mờ");
            notifier.setIsCaptureBackCameraError(true);
        }
    }

    QList<Route> opened() const
    {
        // Lists the opened routes in order. A step of another kind marks the test as failed, but
        // qFail does not leave the function: the step is skipped and the rest are still collected.
        QList<Route> routes;
        for (const RecordingNavigator::Step &step : navigator.steps) {
            if (step.move != RecordingNavigator::Move::Open || !step.route)
                QTest::qFail("the holder only ever opens screens", __FILE__, __LINE__);
            else
                routes.append(*step.route);
        }
        return routes;
    }

    // The order of these members matters. C++ constructs them from top to bottom, and the notifier
    // takes the folder's path, the navigator and the link opener, while the spy needs the finished
    // notifier. Destruction runs the other way, so the notifier is gone before its folder is
    // deleted.
    QTemporaryDir folder;
    RecordingNavigator navigator;
    RecordingLinkOpener links;
    EKycStepThreeNotifier notifier;
    // Starts counting after the notifier is constructed, so a test that makes one call on a new
    // fixture expects a count of 1.
    QSignalSpy changed{&notifier, &ChangeNotifier::changed};
};

// A loopback address on which nothing listens.
QString closedBaseUrl()
{
    // Listening without naming a port lets the system pick a free one. The number must be read
    // before close(), which resets it, and after closing a connection to that port is refused.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        qFatal("no loopback port");
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

} // namespace

// Lets Side and Folder travel through QTest data columns and QFETCH. The macro specialises a Qt
// template, so it stands at global scope and not in the unnamed namespace above.
Q_DECLARE_METATYPE(Side)
Q_DECLARE_METATYPE(Folder)

class StepThreeNotifierTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row name is also the key into the two maps in setters(). A name missing from either map
    // makes at() throw, so a new setter needs a row and an entry in both.
    void setters_data()
    {
        QTest::addColumn<QString>("setter");
        for (const char *setter :
             {"setCaptureFrontCameraErrorMessage", "setIsCaptureFrontCameraError", "setCaptureBackCameraErrorMessage",
              "setIsCaptureBackCameraError", "setIsLoading", "setCapturedFrontImage", "clearCapturedFrontImage",
              "setCapturedBackImage", "clearCapturedBackImage", "notifyFrameTaken"})
            QTest::newRow(setter) << setter;
    }

    // Every setter redraws once; the frame handed over for classification is not kept.
    void setters()
    {
        QFETCH(QString, setter);
        Fixture f;
        EKycStepThreeNotifier &n = f.notifier;
        const QImage image = picture({64, 40}, Qt::red);
        const std::map<QString, std::function<void()>> calls{
            {"setCaptureFrontCameraErrorMessage", [&] { n.setCaptureFrontCameraErrorMessage("a"); }},
            {"setIsCaptureFrontCameraError", [&] { n.setIsCaptureFrontCameraError(true); }},
            {"setCaptureBackCameraErrorMessage", [&] { n.setCaptureBackCameraErrorMessage("b"); }},
            {"setIsCaptureBackCameraError", [&] { n.setIsCaptureBackCameraError(true); }},
            {"setIsLoading", [&] { n.setIsLoading(true); }},
            {"setCapturedFrontImage", [&] { n.setCapturedFrontImage(image); }},
            {"clearCapturedFrontImage", [&] { n.clearCapturedFrontImage(); }},
            {"setCapturedBackImage", [&] { n.setCapturedBackImage(image); }},
            {"clearCapturedBackImage", [&] { n.clearCapturedBackImage(); }},
            {"notifyFrameTaken", [&] { n.notifyFrameTaken(); }},
        };
        calls.at(setter)();
        // The count is 1 for the clear calls too, although no picture is held, and for
        // notifyFrameTaken, which alters no property. The redraw does not depend on a value having
        // changed.
        QCOMPARE(f.changed.count(), 1);

        // Reads the notifier's properties through its meta-object and collects those no longer at
        // their starting value, so a setter with a side effect on another property is caught.
        // propertyOffset() skips the properties of the base classes.
        const QMetaObject &meta = EKycStepThreeNotifier::staticMetaObject;
        QStringList changedFields;
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            const QVariant value = property.read(&n);
            // A null image, false, 0 and an empty string count as the start. Other types are
            // judged by their string form, so a property whose type has no string conversion would
            // always pass as unchanged; give such a type its own branch.
            const bool isStart = value.typeId() == QMetaType::QImage ? value.value<QImage>().isNull()
                                 : value.typeId() == QMetaType::Bool ? !value.toBool()
                                 : value.typeId() == QMetaType::Int  ? value.toInt() == 0
                                                                     : value.toString().isEmpty();
            if (!isStart)
                changedFields << QString::fromLatin1(property.name());
        }
        // The lists are compared in order, and the walk above yields names in the order the
        // properties are declared. That is why isCapturedFront stands before capturedFrontImage.
        const std::map<QString, QStringList> expected{
            {"setCaptureFrontCameraErrorMessage", {"captureFrontCameraErrorMessage"}},
            {"setIsCaptureFrontCameraError", {"isCaptureFrontCameraError"}},
            {"setCaptureBackCameraErrorMessage", {"captureBackCameraErrorMessage"}},
            {"setIsCaptureBackCameraError", {"isCaptureBackCameraError"}},
            {"setIsLoading", {"isLoading"}},
            {"setCapturedFrontImage", {"isCapturedFront", "capturedFrontImage"}},
            {"clearCapturedFrontImage", {}},
            {"setCapturedBackImage", {"isCapturedBack", "capturedBackImage"}},
            {"clearCapturedBackImage", {}},
            {"notifyFrameTaken", {}},
        };
        QCOMPARE(changedFields, expected.at(setter));
    }

    void clearingReleasesTheHeldPicture()
    {
        Fixture f;
        const QImage image = picture({64, 40}, Qt::red);
        f.notifier.setCapturedFrontImage(image);
        f.notifier.setCapturedBackImage(image);
        QCOMPARE(f.notifier.capturedFrontImage(), image);
        // Reads the picture by property name, the way QML would, whereas the line above uses the
        // C++ getter.
        QCOMPARE(f.notifier.property("capturedBackImage").value<QImage>(), image);
        f.notifier.clearCapturedFrontImage();
        QVERIFY(!f.notifier.isCapturedFront());
        QVERIFY(f.notifier.capturedFrontImage().isNull());
        QVERIFY(f.notifier.isCapturedBack()); // each side its own
        f.notifier.clearCapturedBackImage();
        QVERIFY(!f.notifier.isCapturedBack());
        QVERIFY(f.notifier.capturedBackImage().isNull());
    }

    void frontAnswers_data()
    {
        QTest::addColumn<int>("statusCode");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("dob"); // shown by the review when accepted
        QTest::addColumn<QList<ShownToast>>("toasts");
        const QJsonObject read{{"name", "NGUYỄN VĂN A"}, {"pid", "079201001234"}, {"dob", "01/02/1990"}};
        QTest::newRow("SUCCESS") << 200 << answer("SUCCESS", read) << true << "01/02/1990" << QList<ShownToast>{};
        QTest::newRow("FAIL") << 200 << answer("FAIL", read, "Ảnh không rõ nét") << false << "" << QList<ShownToast>{};
        // The front compares FAIL without regard to case: "fail" and "Fail" both refuse. The back
        // differs, as its own rows show.
        QTest::newRow("fail in lower case is a refusal")
            << 200 << answer("fail", read, "Ảnh không rõ nét") << false << "" << QList<ShownToast>{};
        QTest::newRow("Fail") << 200 << answer("Fail", read, "Ảnh không rõ nét") << false << "" << QList<ShownToast>{};
        QTest::newRow("any other status accepts")
            << 200 << answer("PENDING", read) << true << "01/02/1990" << QList<ShownToast>{};
        QJsonObject withoutDob = read;
        withoutDob.remove("dob");
        QTest::newRow("no dob: an empty date")
            << 200 << answer("SUCCESS", withoutDob) << true << "" << QList<ShownToast>{};
        // With an error status code two things happen together: the generic toast is shown, and
        // the body still decides between the error box and the review screen.
        QTest::newRow("500 FAIL: still judged by its body")
            << 500 << answer("FAIL", read, "Ảnh không rõ nét") << false << "" << QList<ShownToast>{{generic, true}};
        QTest::newRow("500 SUCCESS: still judged by its body")
            << 500 << answer("SUCCESS", read) << true << "01/02/1990" << QList<ShownToast>{{generic, true}};
    }

    void frontAnswers()
    {
        QFETCH(int, statusCode);
        QFETCH(QByteArray, reply);
        QFETCH(bool, accepted);
        QFETCH(QString, dob);
        QFETCH(QList<ShownToast>, toasts);
        Fixture f;
        // Starts with a filled error box, so an accepted picture has to empty it and a refused one
        // has to replace its text.
        f.showError(Side::Front);
        const QImage image = picture({320, 200}, Qt::white);
        f.server.expect("POST", frontPath, {statusCode, reply});
        f.upload(Side::Front, image);

        // Nothing pending means that the scripted answer was fetched, so a request did reach that
        // path.
        QCOMPARE(f.server.pendingAnswers(), 0);
        QCOMPARE(f.toastsShown(), toasts);
        QVERIFY(!f.notifier.isLoading());
        QVERIFY(!f.notifier.isCapturedFront());
        QVERIFY(f.notifier.capturedFrontImage().isNull());
        // The answer is kept after a refusal as well, because the back step reads the expiry from
        // it. The check also guards the next comparison, since QVERIFY leaves the test when it
        // fails.
        QVERIFY(f.notifier.captureFrontResponseModel());
        const QJsonObject body = QJsonDocument::fromJson(reply).object();
        QCOMPARE(f.notifier.captureFrontResponseModel()->status, body.value("status").toString());
        if (accepted) {
            QCOMPARE(f.opened(), QList<Route>{Routes::frontCameraReview(image, QStringLiteral("NGUYỄN VĂN A"),
                                                                        QStringLiteral("079201001234"), dob)});
            QCOMPARE(f.notifier.captureFrontCameraErrorMessage(), QString());
            QVERIFY(!f.notifier.isCaptureFrontCameraError());
        } else {
            QVERIFY(f.opened().isEmpty());
            QCOMPARE(f.notifier.captureFrontCameraErrorMessage(), QStringLiteral("Ảnh không rõ nét"));
            QVERIFY(f.notifier.isCaptureFrontCameraError());
        }
        // The back's box is another screen's.
        QCOMPARE(f.notifier.captureBackCameraErrorMessage(), QString());
    }

    void backAnswers_data()
    {
        QTest::addColumn<QByteArray>("frontReply"); // empty: no front upload before
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("doe");
        const QJsonObject read{{"issueDate", "10/10/2021"}, {"issueLoc", "Cục Cảnh sát QLHC về TTXH"}, {"type", "new"}};
        const QByteArray front = answer("SUCCESS", {{"doe", "10/10/2036"}});
        QTest::newRow("SUCCESS: the front's expiry") << front << answer("SUCCESS", read) << true << "10/10/2036";
        QTest::newRow("FAIL") << front << answer("FAIL", read, "Sai mặt giấy tờ") << false << "";
        // Here case counts: a lower-case "fail" opens the review, while the front treats the same
        // word as a refusal. Sharing one status check between the sides would break one of these
        // rows.
        QTest::newRow("fail in lower case is a success") << front << answer("fail", read) << true << "10/10/2036";
        // The front's refusal opens no review, yet its answer replaces the stored one, so its
        // "doe" of 01/01/2030 appears in the back's review.
        QTest::newRow("a refused front still gives its expiry")
            << answer("FAIL", {{"doe", "01/01/2030"}}, "Ảnh mờ") << answer("SUCCESS", read) << true << "01/01/2030";
        QTest::newRow("no front answer: no expiry") << QByteArray() << answer("SUCCESS", read) << true << "";
    }

    void backAnswers()
    {
        QFETCH(QByteArray, frontReply);
        QFETCH(QByteArray, reply);
        QFETCH(bool, accepted);
        QFETCH(QString, doe);
        Fixture f;
        if (!frontReply.isEmpty())
            f.uploadFront(frontReply);
        // An accepted front has already opened its own review. Without this clearing, opened()
        // would list two routes and the comparison with the single back review would fail.
        f.navigator.steps.clear();
        f.showError(Side::Back);
        const QImage image = picture({320, 200}, Qt::green);
        f.server.expect("POST", backPath, {200, reply});
        f.upload(Side::Back, image);

        QCOMPARE(f.server.pendingAnswers(), 0);
        QVERIFY(!f.notifier.isLoading());
        QVERIFY(!f.notifier.isCapturedBack());
        // A refused back picture is told in the error box alone; no toast goes with it.
        QVERIFY(f.toastsShown().isEmpty());
        if (accepted) {
            // The issue date, place and type come from the back's reply, whereas doe comes from
            // the stored front answer and is empty when there was none.
            QCOMPARE(f.opened(), QList<Route>{Routes::backCameraReview(image, QStringLiteral("10/10/2021"), doe,
                                                                       QStringLiteral("Cục Cảnh sát QLHC về TTXH"),
                                                                       QStringLiteral("new"))});
            QCOMPARE(f.notifier.captureBackCameraErrorMessage(), QString());
            QVERIFY(!f.notifier.isCaptureBackCameraError());
        } else {
            QVERIFY(f.opened().isEmpty());
            QCOMPARE(f.notifier.captureBackCameraErrorMessage(), QStringLiteral("Sai mặt giấy tờ"));
            QVERIFY(f.notifier.isCaptureBackCameraError());
        }
    }

    void aSecondFrontReplacesTheFirst()
    {
        Fixture f;
        QList<QByteArray> filesSent;
        // Reads the picture file at the moment each request arrives, as it is removed once the
        // upload ends. The two entries then show that the second upload wrote its own picture and
        // did not send the first one again.
        connect(&f.server, &RecordingServer::requestRecorded, [&] { filesSent << f.shown(Side::Front).fileBytes; });
        const QImage first = picture({320, 200}, Qt::white);
        const QImage second = picture({320, 200}, Qt::yellow);
        f.uploadFront(answer("SUCCESS", {{"name", "A"}, {"doe", "01/01/2030"}}), first);
        f.uploadFront(answer("SUCCESS", {{"name", "B"}, {"doe", "02/02/2032"}}), second);
        QCOMPARE(filesSent, (QList<QByteArray>{jpegAtFullQuality(first), jpegAtFullQuality(second)}));
        QCOMPARE(f.notifier.captureFrontResponseModel()->data.name, QStringLiteral("B"));

        f.navigator.steps.clear();
        f.server.expect("POST", backPath, {200, answer("SUCCESS", {{"type", "new"}})});
        f.upload(Side::Back, first);
        QCOMPARE(f.opened().size(), 1);
        // The expiry is the second front's 02/02/2032 and not the first's 01/01/2030, so the
        // stored answer was replaced as a whole.
        QCOMPARE(f.opened().first().arguments.value("doe").toString(), QStringLiteral("02/02/2032"));
    }

    void sides_data()
    {
        QTest::addColumn<Side>("side");
        QTest::newRow("front") << Side::Front;
        QTest::newRow("back") << Side::Back;
    }

    // Busy and showing the picture exactly while it is on its way; its file exists only then.
    void whileUploading_data() { sides_data(); }
    void whileUploading()
    {
        QFETCH(Side, side);
        Fixture f;
        const QImage image = picture({320, 200}, Qt::cyan);
        // Stays empty if no request arrives, which the first QVERIFY below reports before the
        // snapshot is dereferenced.
        std::optional<Shown> duringRequest;
        connect(&f.server, &RecordingServer::requestRecorded, [&] { duringRequest = f.shown(side); });
        QList<bool> busy;
        connect(&f.notifier, &ChangeNotifier::changed, [&] { busy << f.notifier.isLoading(); });
        // An upper-case FAIL is refused on both sides, so one reply serves both rows and no review
        // screen is opened.
        f.server.expect("POST", Fixture::path(side), {200, answer("FAIL", {}, "Ảnh mờ")});
        f.upload(side, image);

        QVERIFY(duringRequest);
        QVERIFY(duringRequest->isLoading);
        QVERIFY(duringRequest->isCaptured);
        QCOMPARE(duringRequest->image, image);
        QVERIFY(duringRequest->fileExists);
        QCOMPARE(duringRequest->fileBytes, jpegAtFullQuality(image));

        const Shown after = f.shown(side);
        QVERIFY(!after.isLoading);
        QVERIFY(!after.isCaptured);
        QVERIFY(!after.fileExists);
        // Busy from the first redraw, idle only at the last.
        QVERIFY(busy.size() > 2);
        // Together the three checks fix the whole sequence: it begins busy, and its single idle
        // entry is the last. True, true, true, false passes; true, false, true, false holds two
        // idle entries and fails.
        QCOMPARE(busy.first(), true);
        QCOMPARE(busy.count(false), 1);
        QCOMPARE(busy.last(), false);
        // Nothing else is left in the folder.
        QCOMPARE(QDir(f.folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    void theRequestCarriesTheJpeg_data() { sides_data(); }
    // Each upload counts from 0 up to 100 before the ring goes; a second one starts again at 0.
    void uploadPercentFollowsEachUpload_data() { sides_data(); }
    void uploadPercentFollowsEachUpload()
    {
        QFETCH(Side, side);
        Fixture f;
        QList<std::pair<bool, int>> shown; // busy, percent
        // The same note is taken on both signals, because progress is announced by
        // uploadPercentChanged and the busy state by changed.
        const auto note = [&] { shown << std::pair{f.notifier.isLoading(), f.notifier.uploadPercent()}; };
        connect(&f.notifier, &ChangeNotifier::changed, note);
        connect(&f.notifier, &EKycStepThreeNotifier::uploadPercentChanged, note);
        for (int upload = 0; upload < 2; ++upload) {
            shown.clear();
            f.server.expect("POST", Fixture::path(side), {200, answer("FAIL", {}, "Ảnh mờ")});
            f.upload(side, picture({320, 200}, Qt::cyan));
            QVERIFY(!shown.isEmpty());
            // In the second round this fails if the first upload's 100 is still there when the
            // busy state is first shown.
            QCOMPARE(shown.first(), (std::pair{true, 0}));
            // Searches from the back for the last entry taken while busy. One exists, because the
            // check above has shown that the first entry is busy.
            const auto lastBusy = std::find_if(shown.rbegin(), shown.rend(), [](auto s) { return s.first; });
            QCOMPARE(lastBusy->second, 100);
            // base() of a reverse iterator points one past its element, so the range ends just
            // after the last busy entry. For (busy, 0), (busy, 40), (busy, 100), (idle, 0) the
            // values 0, 40, 100 are checked and the idle 0 is left out. Repeated values are
            // allowed.
            QVERIFY(std::is_sorted(shown.begin(), lastBusy.base(), [](auto a, auto b) { return a.second < b.second; }));
        }
    }

    void theRequestCarriesTheJpeg()
    {
        QFETCH(Side, side);
        Fixture f;
        const QImage image = picture({333, 211}, Qt::magenta);
        f.server.expect("POST", Fixture::path(side), {200, answer("SUCCESS")});
        f.upload(side, image);

        QCOMPARE(f.server.requests().size(), 1);
        const RecordedRequest &sent = f.server.requests().first();
        const QByteArray part = filePartOf(sent.body);
        const QByteArray fileName = side == Side::Front ? "front.jpeg" : "back.jpeg";
        // On failure the first 400 bytes of the body are printed, enough to show the part's head
        // without dumping the whole picture.
        QVERIFY2(sent.body.contains("filename=\"" + fileName + "\""), sent.body.left(400));
        QCOMPARE(part, jpegAtFullQuality(image));
        QImage decoded;
        QVERIFY(decoded.loadFromData(part, "JPG"));
        // JPEG loses detail, so the decoded picture is compared by size and not by pixels; the
        // exact bytes were compared above.
        QCOMPARE(decoded.size(), image.size());
    }

    // No answer that could be judged: the customer stays, told in the error box and by one toast.
    void failuresWithoutAnswer_data()
    {
        QTest::addColumn<Side>("side");
        QTest::addColumn<Folder>("folder");
        QTest::addColumn<bool>("serviceDown");
        QTest::addColumn<int>("statusCode"); // 0: no request reaches the service
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("blankPicture"); // one that cannot be encoded
        for (const auto &[name, side] : {std::pair{"front", Side::Front}, std::pair{"back", Side::Back}}) {
            // The init-capture copies name, since a structured binding cannot be captured directly
            // before C++20. Returning the QTestData reference lets the column values be streamed
            // onto the call.
            const auto row = [name = name](const char *what) -> QTestData & {
                return QTest::addRow("%s: %s", name, what);
            };
            row("no connection") << side << Folder::Private << true << 0 << QByteArray() << false;
            row("200 page that is not JSON")
                << side << Folder::Private << false << 200 << QByteArray("<html>OK</html>") << false;
            row("502 page that is not JSON")
                << side << Folder::Private << false << 502 << QByteArray("Bad Gateway") << false;
            // The status says SUCCESS, but data is a string where an object is expected. The whole
            // reply then counts as unreadable: no review opens and no model is kept.
            row("200 with data of another type") << side << Folder::Private << false << 200
                                                 << QByteArray(R"({"status":"SUCCESS","data":"ok"})") << false;
            row("no private folder") << side << Folder::None << false << 0 << QByteArray() << false;
            row("the folder is gone") << side << Folder::Missing << false << 0 << QByteArray() << false;
            row("the folder is a file") << side << Folder::AFile << false << 0 << QByteArray() << false;
            row("a picture that cannot be encoded") << side << Folder::Private << false << 0 << QByteArray() << true;
        }
    }

    void failuresWithoutAnswer()
    {
        QFETCH(Side, side);
        QFETCH(Folder, folder);
        QFETCH(bool, serviceDown);
        QFETCH(int, statusCode);
        QFETCH(QByteArray, reply);
        QFETCH(bool, blankPicture);
        Fixture f(folder);
        // The address is changed after the notifier and its transport were built, so this row
        // relies on the settings being read when the request is made.
        if (serviceDown)
            f.settings.baseUrl = closedBaseUrl();
        // Queued only for rows in which a request goes out; otherwise the answer would stay
        // pending and fail the check below.
        if (statusCode != 0)
            f.server.expect("POST", Fixture::path(side), {statusCode, reply});
        // QTest fails a test whose ignored message never appears, so this also demands the warning
        // when the picture cannot be stored or encoded. The network rows do not expect it.
        if (folder != Folder::Private || blankPicture)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the picture is not sent"));
        f.upload(side, blankPicture ? QImage() : picture({320, 200}, Qt::white));

        QCOMPARE(f.server.pendingAnswers(), 0);
        QCOMPARE(f.server.requests().size(), statusCode != 0 ? 1 : 0);
        // One toast, whatever went wrong: a failed connection, an unreadable page, a folder that
        // cannot be used or a picture that cannot be encoded.
        QCOMPARE(f.toastsShown(), (QList<ShownToast>{{generic, true}}));
        QVERIFY(!f.notifier.isLoading());
        QVERIFY(!f.shown(side).isCaptured);
        QVERIFY(f.shown(side).image.isNull());
        QVERIFY(!f.shown(side).fileExists);
        QCOMPARE(f.errorMessage(side), generic);
        QVERIFY(f.isError(side));
        QVERIFY(f.opened().isEmpty());
        QVERIFY(!f.notifier.captureFrontResponseModel());
    }

    // The module's holder keeps its pictures where no other user of the device can read them.
    void theModulesPicturesStayPrivate()
    {
        RecordingServer server;
        ModuleSettings settings;
        settings.baseUrl = server.baseUrl();
        MemoryKeyValueStore store;
        RecordingHostChannel host;
        // The server, settings, store and host are declared before the module and so outlive it.
        // The screens are not loaded here, so one placeholder address serves them all.
        EKycModule module(settings, store, host, [](Screen::Id) { return QUrl(QStringLiteral("qrc:/x")); });
        const QString folder = module.privateFolder();
        QVERIFY(!folder.isEmpty());
        // Qt reports the current user's rights next to the owner's, so the User flags are masked
        // out first. What remains must be exactly the owner's read, write and execute: mode 0700
        // passes, while 0750 leaves group flags over and fails.
        QCOMPARE(QFileInfo(folder).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // Filled while the request is being served, because the picture is in the folder only
        // during the upload.
        QStringList inFolder;
        connect(&server, &RecordingServer::requestRecorded,
                [&] { inFolder = QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries); });
        server.expect("POST", frontPath, {200, answer("FAIL", {}, "Ảnh mờ")});
        awaitTask(module.stepThreeNotifier().uploadImageFront(picture({320, 200}, Qt::white)));
        QCOMPARE(inFolder, QStringList{"front.jpg"});
        QCOMPARE(module.stepThreeNotifier().captureFrontCameraErrorMessage(), QStringLiteral("Ảnh mờ"));
    }

    // A press while the side's upload runs sends the newer picture too; the newer press has the
    // last word, whichever answer comes first, and the busy ring stays until both are over.
    void aSecondPressWhileUploading()
    {
        Fixture f;
        const QImage first = picture({320, 200}, Qt::white);
        const QImage second = picture({320, 200}, Qt::yellow);
        f.server.expect("POST", frontPath, {200, answer("SUCCESS", {{"name", "A"}, {"doe", "01/01/2030"}})});
        f.server.expect("POST", frontPath, {200, answer("SUCCESS", {{"name", "B"}, {"doe", "02/02/2032"}})});

        // Counts the uploads whose task has not finished. It drops after co_await returns, which
        // is after that upload's own last redraw, so the final redraw of all is seen with 1 still
        // running.
        int running = 2;
        QList<std::pair<bool, int>> busyWhileRunning; // at each redraw: busy, uploads not over
        QList<QImage> held;
        connect(&f.notifier, &ChangeNotifier::changed, [&] {
            busyWhileRunning << std::pair{f.notifier.isLoading(), running};
            if (f.notifier.isCapturedFront())
                held << f.notifier.capturedFrontImage();
        });
        // This lambda is a coroutine: its captures live in run, and image is a reference to the
        // caller's picture. Both must outlive the tasks, which holds because the two tasks are
        // awaited before the test reads its results.
        const auto run = [&](const QImage &image) -> QCoro::Task<> {
            co_await f.notifier.uploadImageFront(image);
            --running;
        };
        // A QCoro task starts running when it is called, so the second upload begins while the
        // first is waiting for its answer. Awaiting the first before starting the second would
        // remove the overlap under test.
        QCoro::Task<> firstUpload = run(first);
        QCoro::Task<> secondUpload = run(second);
        awaitTask(std::move(firstUpload));
        awaitTask(std::move(secondUpload));

        QCOMPARE(f.server.requests().size(), 2);
        // One route in all: the answer to the older press opens nothing. The number and date of
        // birth are empty because the scripted reply carries neither.
        QCOMPARE(f.opened(),
                 QList<Route>{Routes::frontCameraReview(second, QStringLiteral("B"), QString(), QString())});
        QCOMPARE(f.notifier.captureFrontResponseModel()->data.doe, QStringLiteral("02/02/2032"));
        QVERIFY(!f.notifier.isLoading());
        QVERIFY(!f.notifier.isCapturedFront());
        // Idle only at the very last redraw, when both uploads were over but the last's end.
        QCOMPARE(busyWhileRunning.count(std::pair{false, 1}), 1);
        QCOMPARE(busyWhileRunning.last(), (std::pair{false, 1}));
        // Held: the first picture until the second came, then the second until its answer.
        QCOMPARE(held.first(), first);
        QCOMPARE(held.last(), second);
        // Once the second picture is held, the first must not come back. Held as first, first,
        // second, second gives 1 < 2 and passes; first, second, first gives 2 < 1 and fails.
        QVERIFY(held.lastIndexOf(first) < held.indexOf(second));
        QVERIFY(!QFile::exists(f.folder.filePath("front.jpg")));
    }
};

// Drawing text in picture() needs a GUI application object, which QTEST_MAIN creates and its
// guiless variant does not. The moc include below is needed because the Q_OBJECT class is defined
// in a source file and not in a header.
QTEST_MAIN(StepThreeNotifierTest)
#include "tst_step_three_notifier.moc"
