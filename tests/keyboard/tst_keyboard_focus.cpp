#include "shell/ekyc_module.h"
#include "ekyc/key_value_store.h"
#include "shell/module_qml.h"
#include "shell/routes.h"
#include "step_four/components/choose_address/searchable_list_page.h"
#include "step_four/step_four_answers.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_three/ekyc_step_three_notifier.h"
#include "support/fake_camera.h"
#include "support/manual_timer_source.h"
#include "support/quick_fixture.h"
#include "support/recording_server.h"
#include "support/recording_shell.h"
#include "support/web_engine_test_main.h"

#include <QImage>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

using namespace ekyc;

namespace {

// The scene a case starts on: a component of the kit alone, or a screen as the flow reaches it.
enum class Scene {
    Component,
    StepOne,
    StepTwo,
    Hub,
    FrontCapture,
    FrontReview,
    BackReview,
    LivenessInstruction,
    Liveness,
    FourPointOne,
    FourPointTwo,
    SearchableList,
    Confirm,
    Contract,
    Success,
};

const QUrl appLink(QStringLiteral("https://apps.example/orlune"));
const QColor markColour(0x00, 0xB7, 0x4F);
const QString mark = QStringLiteral("EKycFocusFrame");

QUrl viewOf(Scene scene)
{
    switch (scene) {
    case Scene::Component:
        break;
    case Scene::StepOne:
        return QUrl(QStringLiteral("qrc:/EKyc/step_one/EKycStepOne.qml"));
    case Scene::StepTwo:
        return QUrl(QStringLiteral("qrc:/EKyc/step_two/EKycStepTwo.qml"));
    case Scene::Hub:
        return QUrl(QStringLiteral("qrc:/EKyc/step_three/EKycStepThree.qml"));
    case Scene::FrontCapture:
        return QUrl(QStringLiteral("qrc:/EKyc/step_three/EKycStepThreeFrontCamera.qml"));
    case Scene::FrontReview:
        return QUrl(QStringLiteral("qrc:/EKyc/step_three/EKycStepThreeFrontCameraReview.qml"));
    case Scene::BackReview:
        return QUrl(QStringLiteral("qrc:/EKyc/step_three/EKycStepThreeBackCameraReview.qml"));
    case Scene::LivenessInstruction:
        return QUrl(QStringLiteral("qrc:/EKyc/step_three/EKycStepThreeLivenessInstruction.qml"));
    case Scene::Liveness:
        return QUrl(QStringLiteral("qrc:/EKyc/step_three/EKycStepThreeLiveness.qml"));
    case Scene::FourPointOne:
        return QUrl(QStringLiteral("qrc:/EKyc/step_four/EKycStepFourPointOne.qml"));
    case Scene::FourPointTwo:
        return QUrl(QStringLiteral("qrc:/EKyc/step_four/EKycStepFourPointTwo.qml"));
    case Scene::SearchableList:
        return QUrl(QStringLiteral("qrc:/EKyc/step_four/components/choose_address/EKycSearchableList.qml"));
    case Scene::Confirm:
        return QUrl(QStringLiteral("qrc:/EKyc/step_four/EKycStepFourConfirm.qml"));
    case Scene::Contract:
        return QUrl(QStringLiteral("qrc:/EKyc/step_four/EKycContract.qml"));
    case Scene::Success:
        return QUrl(QStringLiteral("qrc:/EKyc/success/EKycSuccess.qml"));
    }
    return {};
}

// The screens the flow passes to reach `scene`, the scene's own last.
QList<Route> routesTo(Scene scene)
{
    using Id = Screen::Id;
    const auto screens = [](std::initializer_list<Id> ids) {
        QList<Route> routes;
        for (Id id : ids)
            routes.append(Routes::screen(id));
        return routes;
    };
    switch (scene) {
    case Scene::Component:
        return {};
    case Scene::StepOne:
        return {};
    case Scene::StepTwo:
        return {Routes::stepTwo({})};
    case Scene::Hub:
        return screens({Id::EKycStepThree});
    case Scene::FrontCapture:
        return screens({Id::EKycStepThree, Id::EKycStepThreeFrontCamera});
    case Scene::FrontReview:
        return screens({Id::EKycStepThree, Id::EKycStepThreeFrontCamera, Id::EKycStepThreeFrontCameraReview});
    case Scene::BackReview:
        return screens({Id::EKycStepThree, Id::EKycStepThreeBackCamera, Id::EKycStepThreeBackCameraReview});
    case Scene::LivenessInstruction:
        return screens({Id::EKycStepThree, Id::EKycStepThreeLivenessInstruction});
    case Scene::Liveness:
        return screens({Id::EKycStepThree, Id::EKycStepThreeLivenessInstruction, Id::EKycStepThreeLiveness});
    case Scene::FourPointOne:
        return screens({Id::EKycStepFourPointOne});
    case Scene::FourPointTwo:
        return screens({Id::EKycStepFourPointOne, Id::EKycStepFourPointTwo});
    case Scene::SearchableList:
        return {};
    case Scene::Confirm:
        return screens({Id::EKycStepFourPointOne, Id::EKycStepFourPointTwo, Id::EKycStepFourConfirm});
    case Scene::Contract:
        return screens({Id::EKycStepFourPointOne, Id::EKycStepFourPointTwo, Id::EKycStepFourConfirm, Id::EKycContract});
    case Scene::Success: {
        FinishResponseModel answer;
        answer.status = QStringLiteral("SUCCESS");
        answer.data.fullName = QStringLiteral("NGUYỄN VĂN AN");
        answer.data.accountNumber = QStringLiteral("868686");
        return {Routes::success(answer)};
    }
    }
    return {};
}

QImage documentPicture()
{
    QImage image(640, 400, QImage::Format_RGBA8888);
    image.fill(QColor(200, 40, 40));
    return image;
}

ModuleSettings settingsFor(const RecordingServer &server)
{
    ModuleSettings settings;
    settings.baseUrl = server.baseUrl();
    settings.appDownloadUrl = appLink;
    return settings;
}

// The real module on a scripted loopback service, the fake camera and the manual clock. Every
// screen it opens is taken as present, so the navigator's stack shows where the customer went.
struct KeyboardFixture {
    KeyboardFixture()
        : module(settingsFor(server), store, host, [](Screen::Id) { return QUrl(QStringLiteral("qrc:/x")); }, &timers,
                 {&cameras, &links, &applicationState})
    {
        installModule(quick.engine(), module);
        // What the card and services forms load as they open.
        using namespace StepFourAnswers;
        server.serve("GET", lead41Path, {200, lead41()});
        server.serve("GET", lead42Path, {200, answer(lead42Data())});
        server.serve("GET", cardsPath, {200, cards({QStringLiteral("VISA")})});
        server.serve("GET", placesPath, {200, places(QStringLiteral("Hà Nội"))});
        // Asked for right after the places; whether the case ends before or after it, it is answered.
        server.serve("GET", branchPlacesPath, {200, places(QStringLiteral("Hà Nội"))});
        module.stepOneNotifier().setPhoneNumber(QStringLiteral("0912345678"));
        module.start(cameras.cameras);
    }

    // Goes the flow's way to `scene` and states what the screen needs; the arguments of its route.
    QVariantMap prepare(Scene scene)
    {
        const QList<Route> routes = routesTo(scene);
        for (const Route &route : routes)
            module.navigator().open(route);
        EKycStepThreeNotifier &stepThree = module.stepThreeNotifier();
        QVariantMap arguments = routes.isEmpty() ? QVariantMap() : routes.constLast().arguments;
        if (scene == Scene::FrontReview) {
            stepThree.setCapturedFrontImage(documentPicture());
            arguments.insert(QStringLiteral("image"), documentPicture());
        } else if (scene == Scene::BackReview) {
            stepThree.setCapturedBackImage(documentPicture());
            arguments.insert(QStringLiteral("image"), documentPicture());
        } else if (scene == Scene::SearchableList) {
            // Owned by the module as the pickers' pages are; it lets itself go once closed.
            auto *page = new SearchableListPage(
                QList<EKycSearchableListModel>{makeSearchableEntry(QStringLiteral("760"), QStringLiteral("Quận 1")),
                                               makeSearchableEntry(QStringLiteral("770"), QStringLiteral("Quận 3"))},
                module.navigator(), [this](std::optional<EKycSearchableListModel> entry) { picked = entry; }, &module);
            arguments.insert(QStringLiteral("page"), QVariant::fromValue<QObject *>(page));
        }
        return arguments;
    }

    // Shows `scene` as the window's content; a component's scene is `body`.
    bool load(Scene scene, const QByteArray &body)
    {
        // Away from the window's edges, where a mark around the control would be cut off.
        if (scene == Scene::Component)
            return quick.loadQml("Item { Item { x: 20; y: 20; width: 335; height: 700; " + body + " } }") &&
                   quick.driver().settle();
        const QVariantMap arguments = prepare(scene);
        return quick.load(viewOf(scene), arguments) && quick.driver().settle();
    }

    // Shows `scene` on a stack of screens, pushed as the module's window pushes the screens the
    // flow opens.
    bool push(Scene scene)
    {
        const QVariantMap arguments = prepare(scene);
        if (!quick.loadQml(R"(
                StackView {
                    id: stack

                    function show(screen, properties) {
                        stack.push(screen, properties, StackView.Immediate);
                    }
                })"))
            return false;
        QMetaObject::invokeMethod(quick.root(), "show", Q_ARG(QVariant, viewOf(scene)), Q_ARG(QVariant, arguments));
        return quick.root()->property("depth").toInt() == 1 && quick.driver().settle();
    }

    // Presses Tab until `item` holds the active focus; false when Tab never gets there.
    bool tabTo(QQuickItem *item)
    {
        for (int presses = 0; presses < 80 && !item->hasActiveFocus(); ++presses)
            QTest::keyClick(&quick.window(), Qt::Key_Tab);
        return item->hasActiveFocus();
    }

    // The focus marks of the scene that are drawn, by the object name of what holds them. The
    // visual tree, not the objects': a repeater's items have no object parent.
    QStringList shownMarks() const
    {
        QStringList shown;
        QList<QQuickItem *> pending{quick.root()};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeLast();
            if (item->objectName() == mark && item->isVisible())
                shown.append(item->parentItem()->objectName());
            pending.append(item->childItems());
        }
        return shown;
    }

    // Whether the mark's green is on the window in the middle of the mark's top edge: drawn, in
    // sight, and neither hidden under something nor cut off.
    bool drawn(QQuickItem *frame)
    {
        quick.driver().settle();
        const QImage shot = quick.grab();
        const qreal scale = shot.devicePixelRatio();
        const QRectF area = frame->mapRectToScene(frame->boundingRect());
        const int x = int(area.center().x() * scale);
        // The ring is two points wide, so one of these rows lies wholly inside it.
        for (int y = int(area.top() * scale); y <= int((area.top() + 2) * scale); ++y) {
            if (!shot.rect().contains(x, y))
                continue;
            const QColor seen = shot.pixelColor(x, y);
            if (std::abs(seen.red() - markColour.red()) + std::abs(seen.green() - markColour.green()) +
                    std::abs(seen.blue() - markColour.blue()) <=
                12)
                return true;
        }
        return false;
    }

    RecordingServer server;
    RecordingLinkOpener links;
    MemoryKeyValueStore store;
    RecordingHostChannel host;
    FakeCameraService cameras;
    FakeApplicationState applicationState;
    ManualTimerSource timers;
    EKycModule module;
    // The entry the search page closed with.
    std::optional<EKycSearchableListModel> picked;
    QuickFixture quick;
};

} // namespace

Q_DECLARE_METATYPE(Scene)

class KeyboardFocusTest : public QObject {
    Q_OBJECT

    // Every kind of control there is, alone or where a screen holds it.
    static void addControls()
    {
        QTest::addColumn<Scene>("scene");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("control");
        const auto component = [](const char *name, const char *body, const char *control) {
            QTest::newRow(name) << Scene::Component << QByteArray(body) << QString::fromUtf8(control);
        };
        const auto onScreen = [](const char *name, Scene scene, const char *control) {
            QTest::newRow(name) << scene << QByteArray() << QString::fromUtf8(control);
        };
        component("main button", "Column { EKycButtonAction { width: 200; title: 'Tiếp tục' } }",
                  "EKycButtonAction.button");
        component("secondary button", "Column { EKycButtonActionNoBg { width: 200; title: 'Quay lại' } }",
                  "EKycButtonActionNoBg.button");
        component("radio", "Column { EKycRadio { objectName: 'radio'; width: 300; title: 'Nam' } }", "radio");
        component("drop-down",
                  "Column { width: 300; EKycDropDownButton { width: 300; items: [{ index: 0, name: 'Một' }] } }",
                  "EKycDropDownButton.box");
        component("back arrow", "Column { width: 375; EKycStepIndicator { width: 375; step: 2 } }",
                  "EKycStepIndicator.back");
        component("place box",
                  "Column { EKycPlaceBox { width: 300; caption: 'Tỉnh/ Thành phố'; shownName: 'Hà Nội'; boxName: "
                  "'box' } }",
                  "box");
        component("checked button",
                  "Column { EKycCheckedButtons { width: 300; selectedIndex: 0; "
                  "items: [{ index: 0, name: 'Có' }, { index: 1, name: 'Không' }] } }",
                  "EKycCheckedButtons.button0");
        component("card",
                  "Column { EKycMultipleCards { width: 300; cards: [{ cardName: 'Thẻ Visa', "
                  "imageUrl: '', cardDescription: ['Miễn phí'] }] } }",
                  "EKycMultipleCards.card0");
        component("detail button", "Column { EKycDetailButton {} }", "EKycDetailButton.button");
        // A row that clips: the mark stays inside it.
        component("length group",
                  "Column { EKycStepTwoSelectButtons { width: 300; selectedIndex: 1; "
                  "items: [{ id: 1, name: '5 số' }, { id: 2, name: '8 số' }] } }",
                  "EKycStepTwoSelectButtons.group2/EKycStepTwoSelectButtonActionNoBg.button");
        onScreen("fee detail", Scene::StepTwo, "stepTwo.feeDetail");
        onScreen("terms link", Scene::Hub, "stepThree.terms.paragraph2");
        onScreen("document back arrow", Scene::FrontCapture, "capture.back");
        onScreen("document capture", Scene::FrontCapture, "capture.button");
        onScreen("document switch camera", Scene::FrontCapture, "capture.switch");
        onScreen("liveness close", Scene::Liveness, "liveness.close");
        onScreen("liveness capture", Scene::Liveness, "liveness.capture");
        onScreen("liveness switch camera", Scene::Liveness, "liveness.switchCamera");
        onScreen("same address", Scene::FourPointOne, "fourPointOne.sameAddress");
        onScreen("form back arrow", Scene::FourPointTwo, "fourPointTwo.back");
        onScreen("list entry", Scene::SearchableList, "searchableList.entry1");
        onScreen("list back row", Scene::SearchableList, "searchableList.back");
        onScreen("declaration link", Scene::Confirm, "confirm.link.debitCard");
        onScreen("contract link", Scene::Confirm, "confirm.link.contract");
        onScreen("guide link", Scene::Success, "success.note");
    }

private Q_SLOTS:
    void tabMarksTheControl_data() { addControls(); }

    // Tab draws the mark on the control it reaches, and only there; leaving takes the mark away.
    void tabMarksTheControl()
    {
        QFETCH(Scene, scene);
        QFETCH(QByteArray, body);
        QFETCH(QString, control);
        KeyboardFixture f;
        QVERIFY(f.load(scene, body));
        QUICK_FIND(target, f.quick, control);
        QUICK_FIND(frame, f.quick, control + u'/' + mark);
        QCOMPARE(f.shownMarks(), QStringList());

        QVERIFY2(f.tabTo(target), qPrintable(control));
        QCOMPARE(f.shownMarks().size(), 1);
        QVERIFY(frame->isVisible());
        QVERIFY(f.drawn(frame));

        f.quick.removeFocus();
        QCOMPARE(f.shownMarks(), QStringList());
    }

    void controlsAfterATap_data() { addControls(); }

    // A tap, focusing or not, never draws a mark.
    void controlsAfterATap()
    {
        QFETCH(Scene, scene);
        QFETCH(QByteArray, body);
        QFETCH(QString, control);
        KeyboardFixture f;
        QVERIFY(f.load(scene, body));
        QUICK_FIND(target, f.quick, control);
        QVERIFY(f.quick.click(target));
        f.quick.driver().settle();
        QCOMPARE(f.shownMarks(), QStringList());
    }

    // The keyboard picks from the search page's list as a tap does.
    void enterPicksTheFocusedEntry()
    {
        KeyboardFixture f;
        QVERIFY(f.load(Scene::SearchableList, {}));
        QUICK_FIND(entry, f.quick, "searchableList.entry1");
        QVERIFY(f.tabTo(entry));
        QTest::keyClick(&f.quick.window(), Qt::Key_Return);
        QTRY_VERIFY(f.picked.has_value());
        QCOMPARE(f.picked->code, QStringLiteral("770"));
    }

    void enterPressesTheMainButton_data()
    {
        QTest::addColumn<Scene>("scene");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("depthAfter");
        QTest::addColumn<int>("topAfter");
        QTest::addColumn<QList<QUrl>>("launched");
        using Id = Screen::Id;
        const struct {
            const char *name;
            Scene scene;
            int depthChange;
            Id top;
            QList<QUrl> launched;
        } screens[] = {
            {"hub", Scene::Hub, +1, Id::EKycStepThreeFrontCamera, {}},
            {"front review", Scene::FrontReview, +1, Id::EKycStepThreeBackCamera, {}},
            {"back review", Scene::BackReview, +1, Id::EKycStepThreeLivenessInstruction, {}},
            {"liveness instruction", Scene::LivenessInstruction, +1, Id::EKycStepThreeLiveness, {}},
            {"contract", Scene::Contract, -1, Id::EKycStepFourConfirm, {}},
            {"success", Scene::Success, 0, Id::EKycSuccess, {appLink}},
        };
        for (const auto &screen : screens) {
            // The stack below the screen: the first screen, then the way to it.
            const int depth = 1 + int(routesTo(screen.scene).size());
            for (const auto &[keyName, key] : {std::pair{"Return", Qt::Key_Return}, std::pair{"Enter", Qt::Key_Enter}})
                QTest::addRow("%s, %s", screen.name, keyName)
                    << screen.scene << int(key) << depth + screen.depthChange << int(screen.top) << screen.launched;
        }
    }

    // A screen without fields takes the keyboard as it shows, on a stack that has never had the
    // focus: the first Enter presses its main button, once, and no control is marked.
    void enterPressesTheMainButton()
    {
        QFETCH(Scene, scene);
        QFETCH(int, key);
        QFETCH(int, depthAfter);
        QFETCH(int, topAfter);
        QFETCH(QList<QUrl>, launched);
        KeyboardFixture f;
        QVERIFY(f.push(scene));
        QCOMPARE(f.shownMarks(), QStringList());
        QSignalSpy moves(&f.module.navigator(), &StackNavigator::stackChanged);

        QTest::keyClick(&f.quick.window(), Qt::Key(key));
        if (launched.isEmpty())
            QTRY_COMPARE(moves.size(), 1);
        else
            QTRY_COMPARE(f.links.launched, launched);
        QCOMPARE(f.module.navigator().depth(), depthAfter);
        QCOMPARE(int(f.module.navigator().stack().constLast().screen), topAfter);
        QCOMPARE(f.links.launched, launched);
        QCOMPARE(f.shownMarks(), QStringList());
    }
};

EKYC_WEB_ENGINE_TEST_MAIN(KeyboardFocusTest)
#include "tst_keyboard_focus.moc"
