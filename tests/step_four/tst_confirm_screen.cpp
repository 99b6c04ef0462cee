#include "driver/screen_names.h"
#include "helpers/toast_helper.h"
#include "shell/ekyc_module.h"
#include "ekyc/key_value_store.h"
#include "shell/module_qml.h"
#include "shell/routes.h"
#include "step_four/ekyc_step_four_notifier.h"
#include "support/api_test_support.h"
#include "support/fake_camera.h"
#include "support/quick_fixture.h"
#include "support/recording_server.h"
#include "support/recording_shell.h"
#include "support/web_engine_test_main.h"

#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

using namespace ekyc;

namespace {

using namespace ScreenNames;

const QUrl confirmUrl(QStringLiteral("qrc:/EKyc/step_four/EKycStepFourConfirm.qml"));
const QUrl contractUrl(QStringLiteral("qrc:/EKyc/step_four/EKycContract.qml"));
const QByteArray registerOtpPath = "/user-api/lead-auth/private/api/registerOTP";
const QByteArray accepted = R"({"status":"SUCCESS","code":"","message":""})";
const QString confirmButton = in(Confirm::confirm, Kit::actionButton);

// What a customer reads of a text item: its text without the markup of a styled text.
QString readText(const QQuickItem *text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    return text->property("text").toString().remove(tag);
}

const QUrl accountTerms(QStringLiteral("https://terms.example/account.pdf"));
const QUrl cardTerms(QStringLiteral("https://terms.example/card.pdf"));
const QUrl eBankingTerms(QStringLiteral("https://terms.example/ebanking.pdf"));

ModuleSettings settingsFor(const RecordingServer &server)
{
    ModuleSettings settings;
    settings.baseUrl = server.baseUrl();
    settings.paymentAccountTermsUrl = accountTerms;
    settings.debitCardTermsUrl = cardTerms;
    settings.eBankingTermsUrl = eBankingTerms;
    return settings;
}

// The two screens under test from the module's resources; every other screen is taken as present.
QUrl views(Screen::Id id)
{
    if (id == Screen::Id::EKycStepFourConfirm || id == Screen::Id::EKycContract)
        return QUrl(u"qrc:/EKyc/"_qs + Screen::viewPath(id));
    return QUrl(QStringLiteral("qrc:/x"));
}

// The real module behind the screen, talking to a scripted loopback service, on top of the card
// and services form as the flow leaves it.
struct ConfirmFixture {
    ConfirmFixture() : module(settingsFor(server), store, host, views, nullptr, {nullptr, &links, nullptr})
    {
        installModule(quick.engine(), module);
        module.start({});
        module.navigator().open(Routes::screen(Screen::Id::EKycStepFourPointOne));
        module.navigator().open(Routes::screen(Screen::Id::EKycStepFourPointTwo));
        module.navigator().open(Routes::screen(Screen::Id::EKycStepFourConfirm));
    }

    bool load() { return quick.load(confirmUrl) && quick.driver().settle(); }
    QQuickItem *item(const QString &path) const { return quick.find(path); }

    QList<ShownToast> toastsShown() const
    {
        QList<ShownToast> shown;
        for (const QList<QVariant> &toast : toastSpy)
            shown.append({toast.at(0).toString(), toast.at(1).toBool()});
        return shown;
    }

    QList<Screen::Id> stackScreens()
    {
        QList<Screen::Id> screens;
        for (const Route &route : module.navigator().stack())
            screens << route.screen;
        return screens;
    }

    RecordingServer server;
    RecordingLinkOpener links;
    MemoryKeyValueStore store;
    RecordingHostChannel host;
    EKycModule module;
    QSignalSpy toastSpy{&module.toasts(), &ToastHelper::toastRequested};
    QuickFixture quick;
};

const QList<Screen::Id> underConfirm{Screen::Id::EKycStepOne, Screen::Id::EKycStepFourPointOne,
                                     Screen::Id::EKycStepFourPointTwo};

} // namespace

class ConfirmScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void texts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("title") << Confirm::title << u"Xác nhận thông tin"_qs;
        QTest::newRow("lead") << Confirm::lead << u"Tôi xác nhận"_qs;
        QTest::newRow("sole owner") << Confirm::soleOwner
                                    << u"• Tôi là người duy nhất kiểm soát các hoạt động và hưởng lợi từ tài khoản"_qs;
        QTest::newRow("terms") << Confirm::terms
                               << u"• Đã đọc và đồng ý với các Điều kiện giao dịch chung về Tài khoản thanh toán,  "
                                  u"Thẻ ghi nợ và  Dịch vụ ngân hàng điện tử"_qs;
        QTest::newRow("contract") << Confirm::contract
                                  << u"• Đã đọc và đồng ý với các nội dung Giấy đăng ký kiêm hợp đồng. Bằng việc bấm "
                                     u"Xác nhận Tôi đồng ý với các nội dung nêu trên"_qs;
        QTest::newRow("confirm") << in(Confirm::confirm, Kit::actionCaption) << u"Xác nhận"_qs;
        QTest::newRow("cancel") << in(Confirm::cancel, Kit::secondaryCaption) << u"Hủy"_qs;
    }

    void texts()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        ConfirmFixture f;
        QVERIFY(f.load());
        QQuickItem *text = f.item(path);
        QVERIFY2(text, qPrintable(f.quick.explainMissing(path)));
        QVERIFY(text->isVisible());
        QCOMPARE(readText(text), shown);
    }

    // A white card in the middle of a dark veil, the title bold.
    void drawnAsADialog()
    {
        ConfirmFixture f;
        QVERIFY(f.load());
        QQuickItem *card = f.item(Confirm::card);
        QVERIFY(card);
        const QRectF rect = card->mapRectToScene(card->boundingRect());
        const QRectF window(QPointF(0, 0), f.quick.window().size());
        QVERIFY(window.contains(rect));
        QCOMPARE(rect.center(), window.center());
        const QImage shown = f.quick.grab();
        QCOMPARE(shown.pixelColor(rect.topLeft().toPoint() + QPoint(card->width() / 2, 4)), QColor(Qt::white));
        QVERIFY(shown.pixelColor(2, 2).lightness() < 128);
        QVERIFY(f.item(Confirm::title)->property("font").value<QFont>().bold());
    }

    void linksAreGreen_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("terms") << Confirm::terms;
        QTest::newRow("contract") << Confirm::contract;
    }

    void linksAreGreen()
    {
        QFETCH(QString, path);
        ConfirmFixture f;
        QVERIFY(f.load());
        QCOMPARE(f.item(path)->property("linkColor").value<QColor>(), QColor(0x00, 0xB7, 0x4F));
        // Each link underlined, and nothing else.
        const QString text = f.item(path)->property("text").toString();
        static const QRegularExpression underlinedLink(QStringLiteral("<a href=\"[^\"]+\"><u>[^<]+</u></a>"));
        QCOMPARE(text.count(underlinedLink), text.count(QStringLiteral("<a ")));
        QCOMPARE(text.count(QStringLiteral("<u>")), text.count(QStringLiteral("<a ")));
    }

    void termsLinks_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("launchable");
        QTest::addColumn<QList<QUrl>>("launched");
        QTest::addColumn<QList<ShownToast>>("toasts");
        const QList<ShownToast> notFound{{u"Lỗi không tìm thấy Sorvik ORLUNE"_qs, false}};
        QTest::newRow("payment account") << u"paymentAccount"_qs << true << QList<QUrl>{accountTerms}
                                         << QList<ShownToast>{};
        QTest::newRow("debit card") << u"debitCard"_qs << true << QList<QUrl>{cardTerms} << QList<ShownToast>{};
        QTest::newRow("e-banking") << u"eBanking"_qs << true << QList<QUrl>{eBankingTerms} << QList<ShownToast>{};
        QTest::newRow("no browser for it") << u"debitCard"_qs << false << QList<QUrl>{} << notFound;
    }

    void termsLinks()
    {
        QFETCH(QString, target);
        QFETCH(bool, launchable);
        QFETCH(QList<QUrl>, launched);
        QFETCH(QList<ShownToast>, toasts);
        ConfirmFixture f;
        f.links.launchable = launchable;
        QVERIFY(f.load());
        QVERIFY2(f.quick.driver().clickLink(f.item(Confirm::terms), target), "the link is not drawn");
        QCOMPARE(f.links.launched, launched);
        QCOMPARE(f.toastsShown(), toasts);
        QCOMPARE(f.stackScreens(), (underConfirm + QList{Screen::Id::EKycStepFourConfirm}));
    }

    // The contract opens on top of the confirmation; "Đồng ý" comes back to it, not to the form.
    void theContractOpensOnTopAndComesBack()
    {
        ConfirmFixture f;
        QVERIFY(f.load());
        QSignalSpy pushed(&f.module.navigator(), &StackNavigator::pushRequested);
        QVERIFY2(f.quick.driver().clickLink(f.item(Confirm::contract), u"contract"_qs),
                 "the contract link is not drawn");
        QCOMPARE(f.stackScreens(), (underConfirm + QList{Screen::Id::EKycStepFourConfirm, Screen::Id::EKycContract}));
        QCOMPARE(pushed.size(), 1);
        QCOMPARE(pushed.at(0).at(0).toUrl(), contractUrl);
        QVERIFY(f.links.launched.isEmpty());

        // No token stored: the contract shows an empty box and still lets the customer go back.
        QuickFixture contract;
        installModule(contract.engine(), f.module);
        QVERIFY(contract.load(pushed.at(0).at(0).toUrl(), pushed.at(0).at(1).toMap()));
        QVERIFY(contract.click(contract.find(in(Contract::agree, Kit::actionButton))));
        QCOMPARE(f.stackScreens(), (underConfirm + QList{Screen::Id::EKycStepFourConfirm}));
    }

    void cancelGoesBackToTheForm()
    {
        ConfirmFixture f;
        QVERIFY(f.load());
        QVERIFY(f.quick.click(f.item(in(Confirm::cancel, Kit::secondaryButton))));
        QCOMPARE(f.stackScreens(), underConfirm);
        QVERIFY(f.server.requests().isEmpty());
    }

    // The button rings while the request runs and ignores presses meanwhile: one request only.
    void twoQuickPressesSendOneRequest()
    {
        ConfirmFixture f;
        f.server.expect("POST", registerOtpPath, {200, accepted});
        QVERIFY(f.load());
        QQuickItem *button = f.item(confirmButton);
        QVERIFY(f.quick.click(button));
        QVERIFY(f.module.stepFourNotifier().isLoadingRegisterOTP());
        QVERIFY(f.item(in(Confirm::confirm, Kit::actionBusy))->isVisible());
        QVERIFY(f.quick.click(button));
        QTRY_VERIFY(!f.module.stepFourNotifier().isLoadingRegisterOTP());
        QCOMPARE(f.server.requests().size(), 1);
        QCOMPARE(f.module.navigator().stack().last(), Routes::otp(OtpType::StepFour, u"LEAD-01"_qs));
        QVERIFY(!f.item(in(Confirm::confirm, Kit::actionBusy))->isVisible());
    }
};

EKYC_WEB_ENGINE_TEST_MAIN(ConfirmScreenTest)
#include "tst_confirm_screen.moc"
