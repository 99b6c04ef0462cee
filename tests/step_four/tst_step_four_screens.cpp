#include "driver/readability_audit.h"
#include "driver/screen_names.h"
#include "ekyc/key_value_store.h"
#include "shell/ekyc_module.h"
#include "shell/module_qml.h"
#include "shell/routes.h"
#include "step_four/components/choose_address/searchable_list_page.h"
#include "step_four/ekyc_step_four_notifier.h"
#include "step_four_answers.h"
#include "support/quick_fixture.h"
#include "support/recording_server.h"
#include "support/recording_shell.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

using namespace ekyc;

using namespace ScreenNames;
using namespace StepFourAnswers;

namespace {

const QUrl fourPointOneView(QStringLiteral("qrc:/EKyc/step_four/EKycStepFourPointOne.qml"));
const QUrl fourPointTwoView(QStringLiteral("qrc:/EKyc/step_four/EKycStepFourPointTwo.qml"));

ModuleSettings settingsFor(const RecordingServer &server)
{
    ModuleSettings settings;
    settings.baseUrl = server.baseUrl();
    return settings;
}

// The real module behind a step-four screen, against a loopback service that answers the
// screen's loads in whatever order they come. Screens the flow opens are taken as present, so the
// navigator's stack shows where the customer went.
struct ScreenFixture {
    explicit ScreenFixture(QSize windowSize = {375, 812})
        : module(settingsFor(server), store, host, [](Screen::Id) { return QUrl(QStringLiteral("qrc:/x")); }),
          quick(windowSize)
    {
        installModule(quick.engine(), module);
        module.start({});
        server.serve("GET", placesPath, {200, richPlaces()});
        server.serve("GET", branchPlacesPath, {200, richPlaces()});
    }

    bool openFourPointOne(const QByteArray &lead = lead41())
    {
        server.serve("GET", lead41Path, {200, lead});
        module.navigator().open(Routes::screen(Screen::Id::EKycStepFourPointOne));
        return quick.load(fourPointOneView);
    }

    bool openFourPointTwo(const QJsonObject &lead = lead42Data(), int cards = 2)
    {
        // After the test's own answers for them, which come first.
        for (int i = 0; i < cards; ++i)
            server.serve("GET",
                         "/user-api/lead-auth/public/api/card/images?fileName=CARD_" + QByteArray::number(i) + ".png",
                         {200, pictureBytes()});
        return openFourPointTwoWithCards(ScriptedAnswer(200, cardOffer(cards)), lead);
    }
    // The card list answered by `cardList`, or held on its way without one.
    bool openFourPointTwoWithCards(std::optional<ScriptedAnswer> cardList, const QJsonObject &lead = lead42Data())
    {
        server.serve("GET", lead42Path, {200, answer(lead)});
        if (cardList)
            server.serve("GET", cardsPath, *cardList);
        else
            server.hold("GET", cardsPath);
        module.navigator().open(Routes::screen(Screen::Id::EKycStepFourPointTwo));
        return quick.load(fourPointTwoView);
    }

    QQuickItem *item(const QString &path) const { return quick.find(path); }
    bool visible(const QString &path) const { return item(path) && item(path)->isVisible(); }
    // The lines the text at `path` is drawn on; 0 when it is missing.
    int lines(const QString &path) const
    {
        QQuickItem *found = item(path);
        return found ? found->property("lineCount").toInt() : 0;
    }
    QString text(const QString &path) const
    {
        QQuickItem *found = item(path);
        return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(path);
    }
    // The position marked in the row of check buttons at `row`; -1 for none.
    int marked(const QString &row) const
    {
        QQuickItem *found = item(row);
        return found ? found->property("selectedIndex").toInt() : -2;
    }
    bool tapChoice(const QString &row, int position)
    {
        return quick.click(item(in(row, StepFourKit::checkedButton(position))));
    }
    // Picks the entry at `row` (after `query`) on the search page the box at `box` opens.
    bool pick(const QString &box, int row, const QString &query = {})
    {
        if (!quick.click(item(box)))
            return false;
        const Route &top = module.navigator().stack().last();
        auto *page = top.screen == Screen::Id::EKycSearchableList
                         ? qobject_cast<SearchableListPage *>(top.arguments.value(u"page"_qs).value<QObject *>())
                         : nullptr;
        if (!page)
            return false;
        page->setQuery(query);
        page->choose(row);
        return true;
    }

    EKycStepFourNotifier &stepFour() { return module.stepFourNotifier(); }
    const FourPointOneRequestModel &form41() { return *stepFour().fourPointOneRequestModel(); }
    const FourPointTwoRequestModel &form42() { return *stepFour().fourPointTwoRequestModel(); }
    bool loaded42() { return stepFour().isLoadedLeadInfo42() && !stepFour().isLoadingListCards(); }

    RecordingServer server;
    MemoryKeyValueStore store;
    RecordingHostChannel host;
    EKycModule module;
    QuickFixture quick;
};

QString onOne(const QString &part)
{
    return in(FourPointOne::screen, part);
}

QString onTwo(const QString &part)
{
    return in(FourPointTwo::screen, part);
}

} // namespace

class TestStepFourScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aRowOfCheckButtonsShowsWhatItsOwnerHolds()
    {
        QuickFixture quick;
        QVERIFY(quick.loadQml(R"(
            Item {
                property int held: -1
                property var reported
                EKycCheckedButtons {
                    objectName: "row"
                    width: 300
                    items: [{index: 0, name: "Có", tag: "true"}, {index: 1, name: "Không", tag: "false"}]
                    selectedIndex: parent.held
                    onChanged: choice => { parent.reported = choice; parent.held = choice.index }
                }
            })"));
        const auto markShown = [&](int position) {
            return quick.find(in(in(u"row"_qs, StepFourKit::checkedButton(position)), StepFourKit::checkedMark))
                ->opacity();
        };
        QCOMPARE(markShown(0), 0.0);
        QCOMPARE(markShown(1), 0.0);
        QVERIFY(quick.click(quick.find(in(u"row"_qs, StepFourKit::checkedButton(1)))));
        QCOMPARE(quick.root()->property("reported").toMap().value(u"index"_qs).toInt(), 1);
        QCOMPARE(markShown(0), 0.0);
        QCOMPARE(markShown(1), 1.0);
    }

    void aLineMayHideItsBullet()
    {
        QuickFixture quick;
        QVERIFY(quick.loadQml(R"(
            Column {
                EKycStepFourTitleContentWithDot { objectName: "shown"; title: "Gói dịch vụ"; content: "eKYC" }
                EKycStepFourTitleContentWithDot { objectName: "hidden"; title: "Tên in trên thẻ:"; isHideDot: true }
            })"));
        QVERIFY(quick.find(in(u"shown"_qs, StepFourKit::lineDot))->isVisible());
        QVERIFY(!quick.find(in(u"hidden"_qs, StepFourKit::lineDot))->isVisible());
    }

    void aSingleCardWithoutSectionsShowsAnEmptyBox()
    {
        QuickFixture quick;
        QVERIFY(quick.loadQml(R"(
            EKycSingleCard {
                cardName: "Thẻ ghi nợ"
                cards: [{cardName: "Thẻ ghi nợ", descriptionNew: []}]
            })"));
        QCOMPARE(quick.find(StepFourKit::singleCardName)->property("text").toString(), u"Thẻ ghi nợ"_qs);
        QVERIFY(quick.find(u"EKycSingleCard.details"_qs)->isVisible());
        QVERIFY(!quick.find(StepFourKit::singleCardSection(0)));
    }

    void fourPointOneDrawsTheLeadAndWritesTheForm()
    {
        ScreenFixture f;
        QVERIFY(f.openFourPointOne(lead41("1", "SALARY")));
        QTRY_VERIFY(f.stepFour().isLoadedLeadInfo41());
        QCOMPARE(f.marked(onOne(FourPointOne::gender)), 1);
        QCOMPARE(f.marked(onOne(FourPointOne::usCitizen)), 0);
        QCOMPARE(f.item(onOne(FourPointOne::uses))->property("selectedIndex").toInt(), 1);
        QTRY_COMPARE(f.text(onOne(in(FourPointOne::permanent, in(Pickers::addressCity, Pickers::shownName)))),
                     u"Hà Nội"_qs);

        QVERIFY(f.tapChoice(onOne(FourPointOne::gender), 0));
        QCOMPARE(f.form41().gender, u"0"_qs);
        QCOMPARE(f.marked(onOne(FourPointOne::gender)), 0);
        QVERIFY(f.tapChoice(onOne(FourPointOne::usCitizen), 1));
        QVERIFY(f.form41().isUSCitizen);
        QCOMPARE(f.marked(onOne(FourPointOne::usCitizen)), 1);
    }

    void theSwitchShowsTheCurrentAddressPickerFilledFromTheLead()
    {
        ScreenFixture f;
        QVERIFY(f.openFourPointOne());
        QTRY_VERIFY(f.stepFour().isLoadedLeadInfo41());
        QVERIFY(!f.visible(onOne(FourPointOne::current)));
        QVERIFY(f.quick.click(f.item(onOne(FourPointOne::sameAddress))));
        QVERIFY(!f.form41().isUseCurAddress);
        QTRY_COMPARE(f.text(onOne(in(FourPointOne::current, in(Pickers::addressCity, Pickers::shownName)))),
                     u"Hồ Chí Minh"_qs);
        // A new city chosen meanwhile stays in the form while the switch is on again.
        QVERIFY(f.pick(onOne(in(FourPointOne::current, Pickers::addressCity)), 0, u"ha noi"_qs));
        QCOMPARE(f.form41().currentProvinceCode, u"01"_qs);
        QVERIFY(f.quick.click(f.item(onOne(FourPointOne::sameAddress))));
        QVERIFY(f.form41().isUseCurAddress);
        QVERIFY(!f.visible(onOne(FourPointOne::current)));
        QCOMPARE(f.form41().currentProvinceCode, u"01"_qs);
    }

    void fourPointOneWithoutAGenderShowsTheErrorLine()
    {
        ScreenFixture f;
        QVERIFY(f.openFourPointOne(lead41("", "SALARY")));
        QTRY_VERIFY(f.stepFour().isLoadedLeadInfo41());
        QCOMPARE(f.marked(onOne(FourPointOne::gender)), -1);
        QVERIFY(!f.visible(onOne(FourPointOne::genderError)));
        QVERIFY(f.quick.click(f.item(onOne(FourPointOne::submit))));
        QVERIFY(f.visible(onOne(FourPointOne::genderError)));
        QCOMPARE(f.text(onOne(FourPointOne::genderError)), u"Vui lòng nhập trường này"_qs);
        QVERIFY(f.tapChoice(onOne(FourPointOne::gender), 1));
        QVERIFY(!f.visible(onOne(FourPointOne::genderError)));
    }

    void fourPointOneWaitsOnItsPlaceholdersForALeadThatNeverCame()
    {
        ScreenFixture f;
        f.server.serve("GET", lead41Path, {500, "{}"});
        f.module.navigator().open(Routes::screen(Screen::Id::EKycStepFourPointOne));
        QVERIFY(f.quick.load(fourPointOneView));
        QTRY_VERIFY(!f.server.requests().isEmpty());
        QVERIFY(f.visible(onOne(in(FourPointOne::permanent, Pickers::loadingCity))));
        QCOMPARE(f.marked(onOne(FourPointOne::gender)), -1);
        QCOMPARE(f.marked(onOne(FourPointOne::usCitizen)), -1);
        QVERIFY(f.quick.click(f.item(onOne(in(FourPointOne::indicator, Kit::indicatorBack)))));
        QCOMPARE(f.module.navigator().stack().last().screen, Screen::Id::EKycStepThreeLiveness);
    }

    // A form whose loads failed says so and loads again on the customer's press, without leaving.
    void aFailedLoadIsRetriedFromTheForm()
    {
        ScreenFixture f;
        f.server.expect("GET", lead41Path, {500, "{}"});
        f.module.navigator().open(Routes::screen(Screen::Id::EKycStepFourPointOne));
        QVERIFY(f.quick.load(fourPointOneView));
        const QString block = onOne(FourPointOne::loadFailed);
        QTRY_VERIFY(f.visible(block));
        QCOMPARE(f.text(in(block, StepFourKit::loadFailedText)),
                 "Chưa tải được thông tin của hồ sơ. Vui lòng thử lại.");
        QVERIFY(f.visible(onOne(in(FourPointOne::permanent, Pickers::loadingCity))));

        f.server.expect("GET", lead41Path, {200, lead41()});
        QVERIFY(f.quick.click(f.item(in(block, StepFourKit::loadFailedRetry))));
        QTRY_VERIFY(f.stepFour().isLoadedLeadInfo41());
        QVERIFY(!f.visible(block));
        QVERIFY(!f.item(onOne(in(FourPointOne::permanent, Pickers::loadingCity))));
        QCOMPARE(f.server.pendingAnswers(), 0);
    }

    void fourPointTwoLines_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("accountNumber");
        QTest::addColumn<QString>("fee");
        const QString phoneText = u"Số tài khoản sẽ gửi về số\nđiện thoại bạn đăng ký"_qs;
        QTest::newRow("special, free") << "SPECIAL"
                                       << "0"
                                       << "0912345678"
                                       << "Miễn phí";
        QTest::newRow("special, no amount") << "SPECIAL"
                                            << ""
                                            << "0912345678"
                                            << "Miễn phí";
        QTest::newRow("other type with a number") << "NORMAL"
                                                  << "50000" << phoneText << "50 000 VND";
        QTest::newRow("a half rounds up") << "NORMAL"
                                          << "50000.5" << phoneText << "50 001 VND";
        QTest::newRow("an amount that is no number") << "NORMAL"
                                                     << "năm mươi" << phoneText << "";
    }

    void fourPointTwoLines()
    {
        QFETCH(QString, type);
        QFETCH(QString, amount);
        QFETCH(QString, accountNumber);
        QFETCH(QString, fee);
        ScreenFixture f;
        QJsonObject lead = lead42Data();
        lead.insert("type", type);
        lead.insert("accountNumber", "0912345678");
        lead.insert("onlineFeeAmount", amount);
        lead.insert("feeCurrency", "VND");
        QVERIFY(f.openFourPointTwo(lead));
        QVERIFY(!f.visible(onTwo(FourPointTwo::fee)));
        QTRY_VERIFY(f.loaded42());
        QCOMPARE(f.text(onTwo(in(FourPointTwo::accountNumber, StepFourKit::lineContent))), accountNumber);
        QVERIFY(f.visible(onTwo(FourPointTwo::fee)));
        QCOMPARE(f.text(onTwo(in(FourPointTwo::fee, StepFourKit::lineContent))), fee);
    }

    void theCardQuestionHidesAndShowsItsParts()
    {
        ScreenFixture f;
        QVERIFY(f.openFourPointTwo());
        QTRY_VERIFY(f.loaded42());
        // Not answered yet: the cards show, the delivery does not, the branch is for transactions.
        QVERIFY(f.visible(onTwo(FourPointTwo::cardArea)));
        QVERIFY(!f.visible(onTwo(FourPointTwo::delivery)));
        QVERIFY(f.visible(onTwo(FourPointTwo::branchTitle)));

        QVERIFY(f.tapChoice(onTwo(FourPointTwo::openCard), 1));
        QVERIFY(!f.form42().isRegisterCard);
        for (const QString &part : {FourPointTwo::nameInCard, FourPointTwo::cardArea, FourPointTwo::delivery})
            QVERIFY2(!f.visible(onTwo(part)), qPrintable(part));
        QVERIFY(f.visible(onTwo(FourPointTwo::branchTitle)));
        QVERIFY(f.visible(onTwo(in(FourPointTwo::branch, Pickers::branchCity))));

        QVERIFY(f.tapChoice(onTwo(FourPointTwo::openCard), 0));
        QVERIFY(f.form42().isRegisterCard);
        for (const QString &part : {FourPointTwo::nameInCard, FourPointTwo::cardArea, FourPointTwo::delivery})
            QVERIFY2(f.visible(onTwo(part)), qPrintable(part));
        QCOMPARE(f.marked(onTwo(FourPointTwo::receiveAt)), 0);
        QVERIFY(f.visible(onTwo(in(FourPointTwo::home, Pickers::addressCity))));
        QVERIFY(f.visible(onTwo(in(FourPointTwo::virtualCard, StepFourKit::virtualCardAnswers))));
    }

    void oneCardIsTakenOrDroppedByTheAnswer()
    {
        ScreenFixture f;
        QVERIFY(f.openFourPointTwo(lead42Data(), 1));
        QTRY_VERIFY(f.loaded42());
        QVERIFY(f.visible(onTwo(FourPointTwo::singleCard)));
        QVERIFY(!f.visible(onTwo(FourPointTwo::multipleCards)));
        QCOMPARE(f.text(onTwo(in(FourPointTwo::singleCard, StepFourKit::singleCardName))), u"Thẻ 0"_qs);
        QVERIFY(f.item(onTwo(in(FourPointTwo::singleCard, StepFourKit::singleCardSection(0)))));
        QVERIFY(f.tapChoice(onTwo(FourPointTwo::openCard), 1));
        QCOMPARE(f.form42().cardRegister, QString());
        QVERIFY(f.tapChoice(onTwo(FourPointTwo::openCard), 0));
        QCOMPARE(f.form42().cardRegister, u"CARD_0"_qs);
    }

    void twoCardsAreChosenInTheList()
    {
        ScreenFixture f;
        QVERIFY(f.openFourPointTwo(lead42Data(), 2));
        QTRY_VERIFY(f.loaded42());
        QVERIFY(!f.visible(onTwo(FourPointTwo::singleCard)));
        QVERIFY(f.visible(onTwo(in(FourPointTwo::multipleCards, StepFourKit::card(1)))));
        const auto radio = [&](int card) {
            return f.item(onTwo(in(FourPointTwo::multipleCards, in(StepFourKit::card(card), StepFourKit::cardRadio))))
                ->property("source")
                .toString();
        };
        // The card the form holds is marked from the start.
        QCOMPARE(f.form42().cardRegister, u"CARD_0"_qs);
        QVERIFY(radio(0).contains(u"ic_radio_active"_qs));
        QVERIFY(f.tapChoice(onTwo(FourPointTwo::openCard), 0));
        QCOMPARE(f.form42().cardRegister, u"CARD_0"_qs); // the answer alone picks no card
        QVERIFY(f.quick.click(f.item(onTwo(in(FourPointTwo::multipleCards, StepFourKit::card(1))))));
        QCOMPARE(f.form42().cardRegister, u"CARD_1"_qs);
        QVERIFY(radio(1).contains(u"ic_radio_active"_qs));
        QVERIFY(!radio(0).contains(u"ic_radio_active"_qs));
    }

    void cardPicturesComeFromTheServiceOrLeaveTheirPlaceEmpty()
    {
        ScreenFixture f;
        f.server.serve("GET", "/user-api/lead-auth/public/api/card/images?fileName=CARD_0.png", {200, pictureBytes()});
        f.server.serve("GET", "/user-api/lead-auth/public/api/card/images?fileName=CARD_1.png", {404, "{}"});
        QVERIFY(f.openFourPointTwo(lead42Data(), 2));
        QTRY_VERIFY(f.loaded42());
        const auto picture = [&](int card) {
            return f.item(
                onTwo(in(FourPointTwo::multipleCards,
                         in(StepFourKit::card(card), u"EKycMultipleCards.picture/EKycCardPicture.image"_qs))));
        };
        QTRY_COMPARE(picture(0)->property("status").toInt(), 1); // Image.Ready
        QVERIFY(picture(0)->isVisible());
        QTRY_COMPARE(picture(1)->property("status").toInt(), 3); // Image.Error
        QVERIFY(!picture(1)->isVisible());
        QCOMPARE(picture(1)->parentItem()->height(), picture(0)->parentItem()->height());
    }

    void theBranchPickerConfigurations_data()
    {
        QTest::addColumn<int>("openCard");
        QTest::addColumn<QString>("branchAfterNewCity");
        QTest::newRow("no card: the branch stays") << 1 << "VN0010001";
        QTest::newRow("a card: the branch is dropped") << 0 << "";
    }

    void theBranchPickerConfigurations()
    {
        QFETCH(int, openCard);
        QFETCH(QString, branchAfterNewCity);
        ScreenFixture f;
        QVERIFY(f.openFourPointTwo());
        QTRY_VERIFY(f.loaded42());
        QVERIFY(f.tapChoice(onTwo(FourPointTwo::openCard), openCard));
        QCOMPARE(f.form42().receiveCardBranchCode, u"VN0010001"_qs);
        QVERIFY(f.pick(onTwo(in(FourPointTwo::branch, Pickers::branchCity)), 0, u"ho chi minh"_qs));
        QCOMPARE(f.form42().receiveCardBranchProvinceCode, u"79"_qs);
        QCOMPARE(f.form42().receiveCardBranchCode, branchAfterNewCity);
        QVERIFY(f.pick(onTwo(in(FourPointTwo::branch, Pickers::branchBox)), 0));
        QCOMPARE(f.form42().receiveCardBranchCode, u"VN0790001"_qs);
        QCOMPARE(f.form42().receiveCardBranchAddress, u"5 Lê Lợi"_qs);
    }

    void aCardCollectedAtABranchShowsOneBranchPicker()
    {
        ScreenFixture f;
        QVERIFY(f.openFourPointTwo());
        QTRY_VERIFY(f.loaded42());
        QVERIFY(f.tapChoice(onTwo(FourPointTwo::openCard), 0));
        QVERIFY(f.tapChoice(onTwo(FourPointTwo::receiveAt), 1));
        QVERIFY(!f.form42().isReceiveAtHome);
        QCOMPARE(f.marked(onTwo(FourPointTwo::receiveAt)), 1);
        QVERIFY(!f.visible(onTwo(FourPointTwo::home)));
        QVERIFY(!f.visible(onTwo(FourPointTwo::branchTitle)));
        // One picker: a second one would make the name ambiguous and the find fail.
        QVERIFY(f.visible(onTwo(Pickers::branchCity)));
    }

    void aNewFourPointTwoScreenMarksTheDeliveryTheHolderKept()
    {
        ScreenFixture f;
        QVERIFY(f.openFourPointTwo());
        QTRY_VERIFY(f.loaded42());
        QVERIFY(f.tapChoice(onTwo(FourPointTwo::openCard), 0));
        QVERIFY(f.tapChoice(onTwo(FourPointTwo::receiveAt), 1));
        // The customer goes back to 4.1 and on again: a new screen.
        QVERIFY(f.quick.load(fourPointTwoView));
        QTRY_VERIFY(f.loaded42());
        QCOMPARE(f.marked(onTwo(FourPointTwo::receiveAt)), 1);
        QVERIFY(!f.visible(onTwo(FourPointTwo::home)));
    }

    void theUserNameOfANewCustomerIsTheirPhoneAndCannotBeEdited()
    {
        ScreenFixture f;
        QJsonObject lead = lead42Data();
        lead.insert("isKMWUserNamelExist", false);
        QVERIFY(f.openFourPointTwo(lead));
        QTRY_VERIFY(f.loaded42());
        QTRY_COMPARE(f.text(onTwo(in(FourPointTwo::userName, Kit::editTextInput))), u"0912345678"_qs);
        QVERIFY(!f.item(onTwo(in(FourPointTwo::userName, Kit::editTextInput)))->isEnabled());
    }

    void theSecurityQuestionShownIsTheOneSent()
    {
        ScreenFixture f;
        QVERIFY(f.openFourPointTwo()); // the lead holds "SQS"
        QTRY_VERIFY(f.loaded42());
        QVERIFY(f.tapChoice(onTwo(FourPointTwo::openCard), 0));
        const QString question = onTwo(in(FourPointTwo::virtualCard, StepFourKit::secretQuestion));
        QCOMPARE(f.item(question)->property("selectedIndex").toInt(), 1);
        QCOMPARE(f.form42().secretQuestion, u"SQS"_qs);
        QVERIFY(f.quick.click(f.item(in(question, Kit::dropDownBox))));
        QVERIFY(f.quick.click(f.quick.find(Kit::dropDownEntry(0))));
        QCOMPARE(f.form42().secretQuestion, u"SQM"_qs);
        QCOMPARE(f.item(question)->property("selectedIndex").toInt(), 0);
    }

    void theDetailButtonOpensAndClosesThePackagePanel()
    {
        ScreenFixture f;
        QVERIFY(f.openFourPointTwo());
        QTRY_VERIFY(f.loaded42());
        QVERIFY(!f.visible(onTwo(FourPointTwo::detailPanel)));
        QVERIFY(f.quick.click(f.item(onTwo(FourPointTwo::detail))));
        QVERIFY(f.visible(onTwo(FourPointTwo::detailPanel)));
        QCOMPARE(f.text(onTwo(in(FourPointTwo::detailPanel, StepFourKit::packageLine(7)))),
                 u"Miễn phí nhận OTP và Biến động số dư qua ứng dụng Sorvik ORLUNE"_qs);
        QVERIFY(f.quick.click(f.item(onTwo(FourPointTwo::detail))));
        QVERIFY(!f.visible(onTwo(FourPointTwo::detailPanel)));
    }

    void anEmptySubmissionShowsTheErrorLines()
    {
        ScreenFixture f;
        QJsonObject lead = lead42Data();
        lead.insert("emailRegisterOrlune", "");
        lead.insert("receiveCardBranchCode", "");
        QVERIFY(f.openFourPointTwo(lead));
        QTRY_VERIFY(f.loaded42());
        QVERIFY(f.quick.click(f.item(onTwo(FourPointTwo::submit))));
        QTRY_COMPARE(f.text(onTwo(in(FourPointTwo::email, Kit::editTextError))), u"Vui lòng nhập địa chỉ email"_qs);
        QCOMPARE(f.text(onTwo(FourPointTwo::openCardError)), u"Quý khách vui lòng lựa chọn mở thẻ hoặc không"_qs);
        QVERIFY(f.visible(onTwo(FourPointTwo::openCardError)));
        QCOMPARE(f.text(onTwo(in(FourPointTwo::branch, Pickers::branchError))), u"Vui lòng nhập trường này"_qs);
        QCOMPARE(f.module.navigator().stack().last().screen, Screen::Id::EKycStepFourPointTwo);
    }

    // From the e-mail field, Tab reaches the card question's choices in reading order, Space
    // answers it, Tab moves on to "Không"; Enter anywhere submits the form (the lead has no
    // e-mail and no branch, so the submission shows their error lines).
    void keyboardAloneAnswersAndSubmits()
    {
        ScreenFixture f;
        QJsonObject lead = lead42Data();
        lead.insert("emailRegisterOrlune", "");
        lead.insert("receiveCardBranchCode", "");
        QVERIFY(f.openFourPointTwo(lead));
        QTRY_VERIFY(f.loaded42());
        QUICK_FIND(email, f.quick, onTwo(in(FourPointTwo::email, Kit::editTextInput)));
        QUICK_FIND(yes, f.quick, onTwo(in(FourPointTwo::openCard, StepFourKit::checkedButton(0))));
        QUICK_FIND(no, f.quick, onTwo(in(FourPointTwo::openCard, StepFourKit::checkedButton(1))));
        f.quick.focus(email);
        QTest::keyClick(&f.quick.window(), Qt::Key_Tab);
        QVERIFY(yes->hasActiveFocus());
        QTest::keyClick(&f.quick.window(), Qt::Key_Space);
        QVERIFY(f.form42().isRegisterCard);
        QTest::keyClick(&f.quick.window(), Qt::Key_Tab);
        QVERIFY(no->hasActiveFocus());
        QTest::keyClick(&f.quick.window(), Qt::Key_Return);
        QTRY_COMPARE(f.text(onTwo(in(FourPointTwo::email, Kit::editTextError))), u"Vui lòng nhập địa chỉ email"_qs);
        QVERIFY(f.form42().isRegisterCard);
    }

    // The narrowest phones the flow is drawn for, and a common one.
    void phoneWidths_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("375") << 375;
        QTest::newRow("360") << 360;
    }

    void theFourPointOnePurposeReadsWholeWhereTheFieldsDo_data() { phoneWidths_data(); }
    void theFourPointOnePurposeReadsWholeWhereTheFieldsDo()
    {
        QFETCH(int, width);
        ScreenFixture f({width, 812});
        QVERIFY(f.openFourPointOne());
        QTRY_VERIFY(f.stepFour().isLoadedLeadInfo41());
        QVERIFY(f.quick.driver().settle());
        QUICK_FIND(box, f.quick, onOne(in(FourPointOne::uses, Kit::dropDownBox)));
        // Each choice in turn, the longest ones included, as the owner redraws with it.
        for (int choice = 0; choice < 5; ++choice) {
            f.stepFour().fourPointOne().setSelectedUsesIndex(choice);
            QVERIFY(f.quick.driver().settle());
            const QStringList cut = ReadabilityAudit::cutTexts(f.quick.root());
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        }
        // The shown choice starts where the typed text of the fields starts.
        QUICK_FIND(shown, f.quick, onOne(in(FourPointOne::uses, Kit::dropDownShown)));
        QUICK_FIND(field, f.quick, onOne(in(FourPointOne::permanent, Pickers::addressDetail)));
        QCOMPARE(shown->mapToScene({0, 0}).x(), field->mapToScene({field->property("leftPadding").toReal(), 0}).x());
    }

    void theFourPointTwoLinesKeepToTheirButtonsAndTheRow_data() { phoneWidths_data(); }
    void theFourPointTwoLinesKeepToTheirButtonsAndTheRow()
    {
        QFETCH(int, width);
        ScreenFixture f({width, 812});
        QVERIFY(f.openFourPointTwo());
        QTRY_VERIFY(f.loaded42());
        QVERIFY(f.tapChoice(onTwo(FourPointTwo::openCard), 0));
        QVERIFY(f.quick.driver().settle());
        // A title without a content has the row to itself.
        QCOMPARE(f.text(onTwo(in(FourPointTwo::userNameLine, StepFourKit::lineTitle))),
                 u"Tên đăng nhập Sorvik ORLUNE"_qs);
        QCOMPARE(f.lines(onTwo(in(FourPointTwo::userNameLine, StepFourKit::lineTitle))), 1);
        for (int position : {0, 1}) {
            const QString caption = onTwo(
                in(FourPointTwo::receiveAt, in(StepFourKit::checkedButton(position), StepFourKit::checkedCaption)));
            QVERIFY2(f.lines(caption) == 1, qPrintable(f.text(caption)));
        }
        const QStringList cut = ReadabilityAudit::cutTexts(f.quick.root());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    void theCardAreaShowsItsRingUntilTheListComes()
    {
        ScreenFixture f;
        QVERIFY(f.openFourPointTwoWithCards(std::nullopt));
        QTRY_VERIFY(f.stepFour().isLoadedLeadInfo42());
        QTRY_COMPARE(f.server.heldConnections(), 1);
        QVERIFY(f.visible(onTwo(FourPointTwo::cardArea)));
        QVERIFY(f.visible(onTwo(FourPointTwo::cardsBusy)));
        QVERIFY(!f.visible(onTwo(FourPointTwo::cardsNote)));
    }

    void theCardAreaSaysWhyItShowsNoCard_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cardList");
        QTest::addColumn<QString>("note");
        QTest::newRow("no card on offer") << 200 << cardOffer(0) << u"Hiện chưa có loại thẻ nào để đăng ký."_qs;
        QTest::newRow("refused") << 200 << refused << u"Chưa tải được danh sách thẻ. Vui lòng thử lại."_qs;
        QTest::newRow("failed") << 500 << QByteArray() << u"Chưa tải được danh sách thẻ. Vui lòng thử lại."_qs;
    }
    void theCardAreaSaysWhyItShowsNoCard()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, cardList);
        QFETCH(QString, note);
        ScreenFixture f;
        QVERIFY(f.openFourPointTwoWithCards(ScriptedAnswer(status, cardList)));
        QTRY_VERIFY(f.loaded42());
        QVERIFY(f.visible(onTwo(FourPointTwo::cardArea)));
        QVERIFY(!f.visible(onTwo(FourPointTwo::cardsBusy)));
        QVERIFY(f.visible(onTwo(FourPointTwo::cardsNote)));
        QCOMPARE(f.text(onTwo(FourPointTwo::cardsNote)), note);
    }

    void theBackArrowOpensANewFourPointOne()
    {
        ScreenFixture f;
        QVERIFY(f.openFourPointTwo());
        QVERIFY(f.quick.click(f.item(onTwo(FourPointTwo::back))));
        QCOMPARE(f.module.navigator().stack().last().screen, Screen::Id::EKycStepFourPointOne);
    }
};

QTEST_MAIN(TestStepFourScreens)
#include "tst_step_four_screens.moc"
