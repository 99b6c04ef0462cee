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
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

using namespace ekyc;

namespace {

using namespace ScreenNames;

const QUrl screenUrl(QStringLiteral("qrc:/EKyc/step_three/EKycStepThree.qml"));
const QString termsLink = QStringLiteral(" Điều kiện giao dịch chung ");

// The customer's obligations, word for word.
const QStringList paragraphs{
    QStringLiteral("• Không sử dụng CMND/CCCD giả mạo, không chính chủ. Khách hàng chịu hoàn toàn trách nhiệm trước "
                   "pháp luật về hình ảnh CMND/CCCD và các thông tin đã cung cấp."),
    QStringLiteral("• Không được cho thuê, cho mượn tài khoản/thẻ ghi nợ, hoặc sử dụng tài khoản/thẻ ghi nợ của mình "
                   "để thực hiện các giao dịch bất hợp pháp."),
    QStringLiteral("• Không được sử dụng tài khoản thanh toán/thẻ ghi nợ để thực hiện các giao dịch nhằm mục đích rửa "
                   "tiền, tài trợ khủng bố, lừa đảo, gian lận hoặc các hành vi vi phạm pháp luật khác. Đồng thời, Quý "
                   "khách đảm bảo tuân thủ đầy đủ các trách nhiệm, nghĩa vụ theo Hợp đồng mở và sử dụng TKTT ký kết "
                   "với Sorvik, bao gồm") +
        termsLink,
};

// What a customer reads of a text item: its text without the markup of a styled text.
QString readText(const QQuickItem *text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    return text->property("text").toString().remove(tag);
}

// The real module behind the hub; every screen it opens is taken as present, so the navigator's
// stack shows where the customer went.
struct HubFixture {
    explicit HubFixture(int windowWidth = 375)
        : module({}, store, host, [](Screen::Id) { return QUrl(QStringLiteral("qrc:/x")); }, nullptr,
                 {nullptr, &links, nullptr}),
          quick(QSize(windowWidth, 812))
    {
        installModule(quick.engine(), module);
        module.start({});
        module.navigator().open(Routes::screen(Screen::Id::EKycStepThree));
    }

    bool load() { return quick.load(screenUrl) && quick.driver().settle(); }
    QQuickItem *item(const QString &path) const { return quick.find(path); }
    // Where `path` lies, in the coordinates of the item at `frame` (the window when none).
    QRectF rectIn(const QString &path, const QString &frame = {}) const
    {
        QQuickItem *shown = item(path);
        QQuickItem *within = frame.isEmpty() ? quick.root() : item(frame);
        return shown && within ? shown->mapRectToItem(within, shown->boundingRect()) : QRectF();
    }

    // A point of the window where the link to the general terms is drawn and can be tapped:
    // scrolled into sight in the page and in the box. Null when there is none.
    std::optional<QPointF> termsLinkPoint()
    {
        QQuickItem *box = item(StepThree::terms);
        QQuickItem *paragraph = item(StepThree::termsLinkParagraph);
        if (!box || !paragraph)
            return std::nullopt;
        box->setProperty("contentY", box->property("contentHeight").toReal() - box->height());
        quick.driver().scrollIntoView(box);
        quick.driver().settle();
        const QRectF viewport = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
        for (qreal y = 1; y < paragraph->height(); y += 3) {
            for (qreal x = 1; x < paragraph->width(); x += 3) {
                QString link;
                QMetaObject::invokeMethod(paragraph, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x),
                                          Q_ARG(qreal, y));
                const QPointF scene = paragraph->mapToScene(QPointF(x, y));
                if (!link.isEmpty() && viewport.contains(scene))
                    return scene;
            }
        }
        return std::nullopt;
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

class StepThreeHubTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void widths_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::newRow("375 points") << 375;
        QTest::newRow("320 points") << 320;
    }

    // Every text is the design's, whole: nothing elided, cut or out of its frame, on a small
    // phone too.
    void everyTextIsReadable_data() { widths_data(); }
    void everyTextIsReadable()
    {
        QFETCH(int, windowWidth);
        HubFixture f(windowWidth);
        QVERIFY(f.load());
        struct Expected {
            QString path;
            QString text; // null: whatever it says
            QString frame;
        };
        const QList<Expected> texts{
            {in(StepThree::indicator, Kit::indicatorTitle), {}, {}},
            {StepThree::intro, QStringLiteral("Để thông tin nhận diện được chính xác bạn vui lòng đảm bảo"), {}},
            {StepThree::termsParagraph(0), paragraphs.at(0), StepThree::terms},
            {StepThree::termsParagraph(1), paragraphs.at(1), StepThree::terms},
            {StepThree::termsParagraph(2), paragraphs.at(2), StepThree::terms},
            {StepThree::prompt, QStringLiteral("Nhấn Bắt đầu thực hiện việc xác thực thông tin"), {}},
            {in(StepThree::start, Kit::actionCaption), QStringLiteral("Bắt đầu"), {}},
        };
        for (const Expected &expected : texts) {
            QQuickItem *text = f.item(expected.path);
            QVERIFY2(text, qPrintable(f.quick.explainMissing(expected.path)));
            if (!expected.text.isNull())
                QCOMPARE(readText(text), expected.text);
            QVERIFY2(!text->property("truncated").toBool(), qPrintable(expected.path));
            QVERIFY2(text->property("contentWidth").toReal() <= text->width() + 0.5, qPrintable(expected.path));
            QVERIFY2(text->property("contentHeight").toReal() <= text->height() + 0.5,
                     qPrintable(QStringLiteral("%1: %2 lines in %3 points")
                                    .arg(expected.path)
                                    .arg(text->property("lineCount").toInt())
                                    .arg(text->height())));
            const QRectF frame = expected.frame.isEmpty() ? QRectF(0, 0, windowWidth, 1e6)
                                                          : QRectF(QPointF(0, 0), f.item(expected.frame)->size());
            const QRectF rect = f.rectIn(expected.path, expected.frame);
            QVERIFY2(
                rect.left() >= frame.left() && rect.right() <= frame.right(),
                qPrintable(QStringLiteral("%1 spans %2..%3").arg(expected.path).arg(rect.left()).arg(rect.right())));
        }
        // "Bắt đầu" stands out in the line that names it.
        QVERIFY(f.item(StepThree::prompt)->property("text").toString().contains(u"<b>Bắt đầu</b>"));
    }

    // The box keeps its height whatever the phone; what does not fit scrolls inside it.
    void theObligationsScrollInsideAFixedBox()
    {
        qreal heights[2] = {};
        for (int i : {0, 1}) {
            HubFixture f(i == 0 ? 375 : 320);
            QVERIFY(f.load());
            QQuickItem *box = f.item(StepThree::terms);
            QVERIFY(box);
            heights[i] = box->height();
            QVERIFY(box->height() > 0);
            QVERIFY(box->property("clip").toBool());
            QVERIFY(box->property("contentHeight").toReal() > box->height());
            QVERIFY(box->property("interactive").toBool());
        }
        QCOMPARE(heights[0], heights[1]);
    }

    void theIllustrationIsShown_data() { widths_data(); }
    void theIllustrationIsShown()
    {
        QFETCH(int, windowWidth);
        HubFixture f(windowWidth);
        QVERIFY(f.load());
        QQuickItem *image = f.item(StepThree::illustration);
        QVERIFY(image);
        QCOMPARE(image->property("status").toInt(), 1); // Image.Ready
        QVERIFY(image->property("source").toUrl().toString().endsWith(u"ic_step_three_cccd.png"));
        const QRectF rect = f.rectIn(StepThree::illustration);
        QVERIFY(rect.width() > 0 && rect.height() > 0);
        QVERIFY(rect.left() >= 0 && rect.right() <= windowWidth);
    }

    void theTermsLink_data()
    {
        QTest::addColumn<bool>("launchable");
        QTest::addColumn<QList<QUrl>>("launched");
        QTest::addColumn<QList<ShownToast>>("toasts");
        const QUrl terms = ModuleSettings().generalTermsUrl;
        QTest::newRow("a browser takes it") << true << QList<QUrl>{terms} << QList<ShownToast>{};
        QTest::newRow("nothing opens it")
            << false << QList<QUrl>{} << QList<ShownToast>{{QStringLiteral("Lỗi không tìm thấy trang web"), false}};
    }

    void theTermsLink()
    {
        QFETCH(bool, launchable);
        QFETCH(QList<QUrl>, launched);
        QFETCH(QList<ShownToast>, toasts);
        HubFixture f;
        f.links.launchable = launchable;
        QVERIFY(f.load());
        const std::optional<QPointF> link = f.termsLinkPoint();
        QVERIFY2(link, "the link to the general terms is not drawn in sight");

        // Drawn in the design's green.
        const QImage shown = f.quick.grab();
        const QRect around = QRect(link->toPoint() - QPoint(12, 10), QSize(24, 20)) & shown.rect();
        int green = 0;
        for (int y = around.top(); y <= around.bottom(); ++y) {
            for (int x = around.left(); x <= around.right(); ++x) {
                const QColor pixel = shown.pixelColor(x, y);
                green += pixel.green() > 120 && pixel.red() < 90 && pixel.blue() < 140;
            }
        }
        QVERIFY2(green > 4, qPrintable(QString::number(green)));

        QTest::mouseClick(&f.quick.window(), Qt::LeftButton, Qt::NoModifier, link->toPoint());
        QCOMPARE(f.links.launched, launched);
        QCOMPARE(f.toastsShown(), toasts);
        QCOMPARE(f.module.navigator().depth(), 2);
    }

    // The words before the link are no link.
    void theRestOfTheParagraphIsNoLink()
    {
        HubFixture f;
        QVERIFY(f.load());
        QQuickItem *box = f.item(StepThree::terms);
        QQuickItem *paragraph = f.item(StepThree::termsLinkParagraph);
        box->setProperty("contentY", paragraph->y());
        f.quick.driver().scrollIntoView(box);
        QVERIFY(f.quick.driver().settle());
        const QPointF firstWords(12, 8);
        QString link;
        QMetaObject::invokeMethod(paragraph, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, firstWords.x()),
                                  Q_ARG(qreal, firstWords.y()));
        QVERIFY(link.isEmpty());
        QTest::mouseClick(&f.quick.window(), Qt::LeftButton, Qt::NoModifier,
                          paragraph->mapToScene(firstWords).toPoint());
        QVERIFY(f.links.launched.isEmpty());
        QVERIFY(f.toastsShown().isEmpty());
    }

    void startOpensTheFrontCapture()
    {
        HubFixture f;
        QVERIFY(f.load());
        QVERIFY(f.quick.click(f.item(in(StepThree::start, Kit::actionButton))));
        QCOMPARE(f.module.navigator().depth(), 3);
        QCOMPARE(f.module.navigator().stack().last(), Routes::screen(Screen::Id::EKycStepThreeFrontCamera));
    }

    void theBackArrowClosesTheHub()
    {
        HubFixture f;
        QVERIFY(f.load());
        QVERIFY(f.quick.click(f.item(in(StepThree::indicator, Kit::indicatorBack))));
        QCOMPARE(f.module.navigator().depth(), 1);
        QCOMPARE(f.module.navigator().currentScreen(), QStringLiteral("EKycStepOne"));
    }
};

QTEST_MAIN(StepThreeHubTest)
#include "tst_step_three_hub.moc"
