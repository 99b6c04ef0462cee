#include "driver/screen_names.h"
#include "helpers/toast_helper.h"
#include "shell/ekyc_module.h"
#include "ekyc/key_value_store.h"
#include "shell/module_qml.h"
#include "shell/routes.h"
#include "support/api_test_support.h"
#include "support/fake_camera.h"
#include "support/quick_fixture.h"
#include "support/recording_shell.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

using namespace ekyc;

namespace {

using namespace ScreenNames;

const QUrl screenUrl(QStringLiteral("qrc:/EKyc/success/EKycSuccess.qml"));
const QUrl appLink(QStringLiteral("https://apps.example/orlune"));
const QColor green(0x00, 0xB7, 0x4F);
const QColor red(0xE1, 0x07, 0x00);

ModuleSettings settings()
{
    ModuleSettings s;
    s.baseUrl = QStringLiteral("http://127.0.0.1:9000/svc/");
    s.appDownloadUrl = appLink;
    return s;
}

FinishResponseModel finish(const QString &cardName, const QString &addressReceiveCard, const QString &addressBranch)
{
    FinishResponseModel answer;
    answer.status = QStringLiteral("SUCCESS");
    answer.data.fullName = QStringLiteral("NGUYỄN VĂN AN");
    answer.data.accountNumber = QStringLiteral("868686");
    answer.data.fee = QStringLiteral("1 100 000");
    answer.data.van = QStringLiteral("9704000012");
    answer.data.timeOfHolding = QStringLiteral("17:00 20/05/2024");
    answer.data.zarUserName = QStringLiteral("an.nguyen_90");
    answer.data.cardName = cardName;
    answer.data.addressReceiveCard = addressReceiveCard;
    answer.data.addressBranch = addressBranch;
    return answer;
}

// The real module with a recording link opener; the OTP screen has opened the success screen with
// the finish answer, as the route hands it over.
struct SuccessFixture {
    SuccessFixture()
        : module(settings(), store, host, [](Screen::Id) { return QUrl(QStringLiteral("qrc:/x")); }, nullptr,
                 {nullptr, &links, nullptr})
    {
        installModule(quick.engine(), module);
        module.start({});
    }

    bool open(const FinishResponseModel &answer)
    {
        const Route route = Routes::success(answer);
        module.navigator().open(route);
        return quick.load(screenUrl, route.arguments) && quick.driver().settle();
    }

    QQuickItem *item(const QString &path) const { return quick.find(path); }
    QString text(const QString &path) const
    {
        QQuickItem *found = item(path);
        return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(path);
    }
    // Names of the result box's lines that are drawn, top to bottom.
    QStringList drawnRows() const
    {
        QList<QQuickItem *> lines;
        for (QQuickItem *child : quick.find(Success::result)->childItems().first()->childItems())
            if (child->objectName().startsWith(QStringLiteral("success.row.")) && child->isVisible())
                lines.append(child);
        std::sort(lines.begin(), lines.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
        QStringList names;
        for (QQuickItem *line : lines)
            names.append(line->objectName().mid(QStringLiteral("success.row.").size()));
        return names;
    }
    QString value(const QString &row) const { return text(in(Success::row(row), Success::rowValue)); }

    // Taps the " Xem hướng dẫn" link where it is drawn.
    bool tapGuideLink()
    {
        QQuickItem *note = item(Success::note);
        if (!note)
            return false;
        quick.driver().scrollIntoView(note);
        quick.driver().settle();
        for (qreal y = note->height() - 1; y > 0; y -= 3) {
            for (qreal x = note->width() - 1; x > 0; x -= 3) {
                QString link;
                QMetaObject::invokeMethod(note, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x),
                                          Q_ARG(qreal, y));
                if (!link.isEmpty()) {
                    const QPoint at = note->mapToScene(QPointF(x, y)).toPoint();
                    QTest::mouseClick(&quick.window(), Qt::LeftButton, {}, at);
                    return true;
                }
            }
        }
        return false;
    }

    QList<ShownToast> toastsShown() const
    {
        QList<ShownToast> shown;
        for (const QList<QVariant> &toast : toastSpy)
            shown.append({toast.at(0).toString(), toast.at(1).toBool()});
        return shown;
    }

    RecordingLinkOpener links;
    MemoryKeyValueStore store;
    RecordingHostChannel host;
    EKycModule module;
    QSignalSpy toastSpy{&module.toasts(), &ToastHelper::toastRequested};
    QuickFixture quick;
};

} // namespace

class SuccessScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void texts()
    {
        SuccessFixture f;
        QVERIFY(f.open(finish(QStringLiteral("Thẻ Visa"), QStringLiteral("Hàng Bạc"), QStringLiteral("Hoàn Kiếm"))));
        QCOMPARE(f.text(Success::title), QStringLiteral("Đăng ký thành công"));
        QCOMPARE(f.item(Success::title)->property("color").value<QColor>(), green);
        QCOMPARE(f.text(Success::emailNote), QStringLiteral("Thông tin về hợp đồng đã được gửi tới email của bạn"));
        QVERIFY(f.text(Success::note)
                    .startsWith(QStringLiteral(
                        "Lưu ý: Tài khoản số đẹp, dịch vụ ngân hàng điện tử chỉ được mở và kích hoạt sau khi quý "
                        "khách đăng ký và thanh toán đầy đủ phí mở tài khoản số đẹp.<a ")));
        QVERIFY(f.text(Success::note).contains(QStringLiteral("> Xem hướng dẫn<")));
        QCOMPARE(f.text(in(Success::login, Kit::actionCaption)), QStringLiteral("Đăng nhập Sorvik ORLUNE"));
        // Both pictures are the module's own and were found.
        for (const QString &image : {Success::image, Success::checkImage}) {
            QVERIFY2(f.item(image)->property("status").toInt() == 1, qPrintable(image)); // Image.Ready
        }
    }

    void resultBox_data()
    {
        QTest::addColumn<FinishResponseModel>("answer");
        QTest::addColumn<QStringList>("rows");
        const QStringList head{"fullName",   "accountNumber", "fee",   "van",      "timeOfHolding",
                               "separator1", "zarUserName",   "limit", "cardName", "separator2"};
        QTest::newRow("card, delivery and another branch")
            << finish(QStringLiteral("Thẻ Visa"), QStringLiteral("Hàng Bạc"), QStringLiteral("Hoàn Kiếm"))
            << head + QStringList{"addressReceiveCard", "addressBranch"};
        QTest::newRow("no card: no delivery line")
            << finish(QString(), QStringLiteral("Hàng Bạc"), QStringLiteral("Hoàn Kiếm"))
            << head + QStringList{"addressBranch"};
        QTest::newRow("branch is the delivery address but for case")
            << finish(QStringLiteral("Thẻ Visa"), QStringLiteral("Hàng Bạc"), QStringLiteral("HÀNG BẠC"))
            << head + QStringList{"addressReceiveCard"};
    }

    void resultBox()
    {
        QFETCH(FinishResponseModel, answer);
        QFETCH(QStringList, rows);
        SuccessFixture f;
        QVERIFY(f.open(answer));
        QCOMPARE(f.drawnRows(), rows);
    }

    void valuesAndColours()
    {
        SuccessFixture f;
        QVERIFY(f.open(finish(QString(), QStringLiteral("Hàng Bạc"), QString())));
        QCOMPARE(f.value(QStringLiteral("fullName")), QStringLiteral("NGUYỄN VĂN AN"));
        QCOMPARE(f.value(QStringLiteral("fee")), QStringLiteral("1 100 000 VND"));
        QCOMPARE(f.item(in(Success::row(QStringLiteral("fee")), Success::rowValue))->property("color").value<QColor>(),
                 green);
        QCOMPARE(f.text(in(Success::row(QStringLiteral("timeOfHolding")), Success::rowLabel)),
                 QStringLiteral("Giao dịch cần thanh toán trước "));
        QCOMPARE(f.item(in(Success::row(QStringLiteral("timeOfHolding")), Success::rowValue))
                     ->property("color")
                     .value<QColor>(),
                 red);
        QCOMPARE(f.value(QStringLiteral("limit")), QStringLiteral("100.000.000 VND/Tháng"));
        QCOMPARE(f.value(QStringLiteral("cardName")), QStringLiteral("Không đăng ký"));
    }

    void links_data()
    {
        QTest::addColumn<bool>("launchable");
        QTest::addColumn<bool>("guide"); // else the login button
        QTest::addColumn<QList<QUrl>>("launched");
        QTest::addColumn<QList<ShownToast>>("toasts");
        const QUrl guideUrl(QStringLiteral("http://127.0.0.1:9000/svc/tutorial"));
        QTest::newRow("guide") << true << true << QList<QUrl>{guideUrl} << QList<ShownToast>{};
        QTest::newRow("guide not found") << false << true << QList<QUrl>{}
                                         << QList<ShownToast>{{QStringLiteral("Lỗi không tìm thấy Đường dẫn"), false}};
        QTest::newRow("app") << true << false << QList<QUrl>{appLink} << QList<ShownToast>{};
        QTest::newRow("app not found") << false << false << QList<QUrl>{}
                                       << QList<ShownToast>{
                                              {QStringLiteral("Lỗi không tìm thấy Sorvik ORLUNE"), false}};
    }

    // Both ways on go through the system's link opener; neither leaves the screen.
    void links()
    {
        QFETCH(bool, launchable);
        QFETCH(bool, guide);
        QFETCH(QList<QUrl>, launched);
        QFETCH(QList<ShownToast>, toasts);
        SuccessFixture f;
        f.links.launchable = launchable;
        QVERIFY(f.open(finish(QStringLiteral("Thẻ Visa"), QString(), QString())));
        if (guide)
            QVERIFY(f.tapGuideLink());
        else
            QVERIFY(f.quick.click(f.item(in(Success::login, Kit::actionButton))));
        QCOMPARE(f.links.launched, launched);
        QCOMPARE(f.toastsShown(), toasts);
        QCOMPARE(f.module.navigator().depth(), 2);
        QCOMPARE(f.module.navigator().stack().last().screen, Screen::Id::EKycSuccess);
    }
};

QTEST_MAIN(SuccessScreenTest)
#include "tst_success_screen.moc"
