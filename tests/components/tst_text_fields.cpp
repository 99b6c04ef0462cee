#include "components/component_rules.h"
#include "driver/screen_names.h"
#include "foundation/change_notifier.h"
#include "support/quick_fixture.h"

#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

using namespace ekyc;

using namespace ScreenNames;

namespace {

// A state holder as the screens have them: the field's values change only with a notification.
class FieldOwner : public ChangeNotifier {
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    QString text() const { return m_text; }
    QString error() const { return m_error; }

    void redraw(const QString &text, const QString &error)
    {
        m_text = text;
        m_error = error;
        notifyListeners();
    }

    // Stores what the customer typed and redraws, leaving the error as it is.
    void store(const QString &text) { redraw(text, m_error); }

private:
    QString m_text;
    QString m_error;
};

// The field under test, bound to `owner` as its screens bind it, recording what it reports.
QByteArray fieldScene(const QByteArray &type, const QByteArray &extraBindings = {})
{
    return "Item {\n"
           "    property QtObject owner\n"
           "    property var reported: []\n"
           "    property int lostFocusCount\n"
           "    " +
           type +
           " {\n"
           "        objectName: 'field'\n"
           "        width: parent.width\n"
           "        key: owner.revision\n"
           "        text: owner.text\n"
           "        errorText: owner.error\n"
           "        onCallback: (text) => reported = reported.concat([text])\n"
           "        onEditTextLostFocus: ++lostFocusCount\n"
           "        " +
           extraBindings +
           "\n"
           "    }\n"
           "}\n";
}

QStringList reported(QuickFixture &fx)
{
    return fx.root()->property("reported").toStringList();
}

QColor borderColor(QQuickItem *input)
{
    auto *background = input->property("background").value<QQuickItem *>();
    return QQmlProperty::read(background, QStringLiteral("border.color")).value<QColor>();
}

const QColor kRed(0xE1, 0x07, 0x00);
const QColor kWhite(Qt::white);

} // namespace

class TextFieldsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What the two fields share: they follow the owner through `key` and report focus loss.
    void sharedBehaviour_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QString>("input");
        QTest::newRow("EKycEditText") << QByteArray("EKycEditText") << in(QStringLiteral("field"), Kit::editTextInput);
        QTest::newRow("EKycEditTextPhoneNumber")
            << QByteArray("EKycEditTextPhoneNumber") << in(QStringLiteral("field"), Kit::phoneInput);
    }

    void takesTheOwnersTextOnARedraw_data() { sharedBehaviour_data(); }
    void takesTheOwnersTextOnARedraw()
    {
        QFETCH(QByteArray, type);
        QFETCH(QString, input);
        FieldOwner owner;
        owner.redraw(QStringLiteral("0912"), {});
        QuickFixture fx;
        QVERIFY(fx.loadQml(fieldScene(type), {{QStringLiteral("owner"), QVariant::fromValue(&owner)}}));
        QUICK_FIND(box, fx, input);
        QCOMPARE(box->property("text").toString(), QStringLiteral("0912"));

        owner.redraw(QStringLiteral("0987654"), {});
        QTRY_COMPARE(box->property("text").toString(), QStringLiteral("0987654"));
        QCOMPARE(box->property("cursorPosition").toInt(), 7);
        // Taking the owner's text is not a change made by the customer.
        QCOMPARE(reported(fx), QStringList());
    }

    void ignoresANewTextWithoutANewKey_data() { sharedBehaviour_data(); }
    void ignoresANewTextWithoutANewKey()
    {
        QFETCH(QByteArray, type);
        QFETCH(QString, input);
        FieldOwner owner;
        QuickFixture fx;
        QVERIFY(fx.loadQml(fieldScene(type), {{QStringLiteral("owner"), QVariant::fromValue(&owner)}}));
        QUICK_FIND(field, fx, "field");
        QUICK_FIND(box, fx, input);
        fx.focus(box);
        fx.typeText(QStringLiteral("09"));
        field->setProperty("text", QStringLiteral("0"));
        fx.typeText(QStringLiteral("1"));
        QCOMPARE(box->property("text").toString(), QStringLiteral("091"));
        QCOMPARE(reported(fx), (QStringList{"0", "09", "091"}));
    }

    // The customer's own typing makes the owner redraw with the text the field already shows:
    // the cursor must stay where the customer put it.
    void aRedrawWithTheSameTextLeavesTheCursor_data() { sharedBehaviour_data(); }
    void aRedrawWithTheSameTextLeavesTheCursor()
    {
        QFETCH(QByteArray, type);
        QFETCH(QString, input);
        FieldOwner owner;
        QuickFixture fx;
        QVERIFY(fx.loadQml(fieldScene(type), {{QStringLiteral("owner"), QVariant::fromValue(&owner)}}));
        QUICK_FIND(box, fx, input);
        fx.focus(box);
        fx.typeText(QStringLiteral("0912345678"));
        box->setProperty("cursorPosition", 4);
        fx.pressBackspace();
        QSignalSpy redrawn(box, SIGNAL(ownerRedrawn()));
        owner.store(reported(fx).constLast());
        QVERIFY(redrawn.wait());
        QCOMPARE(box->property("text").toString(), QStringLiteral("091345678"));
        QCOMPARE(box->property("cursorPosition").toInt(), 3);
        QVERIFY(box->hasActiveFocus());
    }

    void reportsFocusLossOnly_data() { sharedBehaviour_data(); }
    void reportsFocusLossOnly()
    {
        QFETCH(QByteArray, type);
        QFETCH(QString, input);
        FieldOwner owner;
        QuickFixture fx;
        QVERIFY(fx.loadQml(fieldScene(type), {{QStringLiteral("owner"), QVariant::fromValue(&owner)}}));
        QUICK_FIND(box, fx, input);
        fx.click(box);
        QVERIFY(box->hasActiveFocus());
        QCOMPARE(fx.root()->property("lostFocusCount").toInt(), 0);
        fx.removeFocus();
        QCOMPARE(fx.root()->property("lostFocusCount").toInt(), 1);
    }

    // A screen that goes away takes its focused field with it; that is no focus loss to act on
    // (the owner would validate a form the customer has left).
    void aFieldRemovedWhileFocusedReportsNothing()
    {
        QuickFixture fx;
        QVERIFY(fx.loadQml("Item {\n"
                           "    property int lostFocusCount\n"
                           "    Loader {\n"
                           "        objectName: 'screen'\n"
                           "        width: parent.width\n"
                           "        sourceComponent: EKycEditText { onEditTextLostFocus: ++lostFocusCount }\n"
                           "    }\n"
                           "}"));
        QUICK_FIND(screen, fx, "screen");
        QUICK_FIND(box, fx, in(QStringLiteral("screen"), Kit::editTextInput));
        fx.click(box);
        QVERIFY(box->hasActiveFocus());
        const QPointer<QQuickItem> removed(box);
        screen->setProperty("active", false);
        QTRY_VERIFY(!removed);
        QCOMPARE(fx.root()->property("lostFocusCount").toInt(), 0);
    }

    void editTextHidesTheErrorAtTheFirstKeystroke()
    {
        FieldOwner owner;
        owner.redraw({}, QStringLiteral("Số CMND không đúng định dạng"));
        QuickFixture fx;
        QVERIFY(fx.loadQml(fieldScene("EKycEditText", "subTitle: 'Vui lòng nhập số CMND/ CCCD  9 hoặc 12 ký tự'"),
                           {{QStringLiteral("owner"), QVariant::fromValue(&owner)}}));
        QUICK_FIND(box, fx, in(QStringLiteral("field"), Kit::editTextInput));
        QUICK_FIND(error, fx, in(QStringLiteral("field"), Kit::editTextError));
        QUICK_FIND(subTitle, fx, in(QStringLiteral("field"), Kit::editTextSubTitle));
        QVERIFY(error->isVisible());
        QCOMPARE(error->property("text").toString(), QStringLiteral("Số CMND không đúng định dạng"));
        QVERIFY(!subTitle->isVisible());
        QCOMPARE(borderColor(box), kRed);

        fx.click(box);
        QCOMPARE(borderColor(box), kWhite); // focused
        fx.typeText(QStringLiteral("1"));
        QVERIFY(!error->isVisible());
        QVERIFY(subTitle->isVisible());
        QCOMPARE(reported(fx), QStringList{"1"});
        fx.removeFocus();
        QCOMPARE(borderColor(box), kWhite);

        // A redraw shows the owner's error again, even with the text unchanged.
        owner.redraw(QStringLiteral("1"), QStringLiteral("Vui lòng nhập trường này"));
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->property("text").toString(), QStringLiteral("Vui lòng nhập trường này"));
        QCOMPARE(borderColor(box), kRed);
    }

    void editTextWithoutTitleStartsWithTheBox()
    {
        FieldOwner owner;
        QuickFixture fx;
        QVERIFY(fx.loadQml(fieldScene("EKycEditText", "title: ''"),
                           {{QStringLiteral("owner"), QVariant::fromValue(&owner)}}));
        QUICK_FIND(title, fx, in(QStringLiteral("field"), Kit::editTextTitle));
        QUICK_FIND(box, fx, in(QStringLiteral("field"), Kit::editTextInput));
        QVERIFY(!title->isVisible());
        QCOMPARE(box->y(), 0);
    }

    void disabledEditTextCannotBeEdited()
    {
        FieldOwner owner;
        owner.redraw(QStringLiteral("187654321"), {});
        QuickFixture fx;
        QVERIFY(fx.loadQml(fieldScene("EKycEditText", "enabled: false"),
                           {{QStringLiteral("owner"), QVariant::fromValue(&owner)}}));
        QUICK_FIND(box, fx, in(QStringLiteral("field"), Kit::editTextInput));
        fx.click(box);
        fx.focus(box);
        fx.typeText(QStringLiteral("9"));
        fx.pressBackspace();
        QVERIFY(!box->hasActiveFocus());
        QCOMPARE(box->property("text").toString(), QStringLiteral("187654321"));
        QCOMPARE(reported(fx), QStringList());
    }

    void editTextTakesVietnameseUpToItsLimit()
    {
        FieldOwner owner;
        QuickFixture fx;
        QVERIFY(fx.loadQml(fieldScene("EKycEditText", "maxLength: 12"),
                           {{QStringLiteral("owner"), QVariant::fromValue(&owner)}}));
        QUICK_FIND(box, fx, in(QStringLiteral("field"), Kit::editTextInput));
        fx.click(box);
        fx.typeText(QStringLiteral("Nguyễn Thị Ánh"));
        QCOMPARE(box->property("text").toString(), QStringLiteral("Nguyễn Thị Á"));
        QCOMPARE(reported(fx).constLast(), QStringLiteral("Nguyễn Thị Á"));
        QCOMPARE(reported(fx).size(), 12);
    }

    void phoneFieldCountsTheDigitsLeft()
    {
        FieldOwner owner;
        owner.redraw(QStringLiteral("0912"), {});
        QuickFixture fx;
        QVERIFY(fx.loadQml(fieldScene("EKycEditTextPhoneNumber"),
                           {{QStringLiteral("owner"), QVariant::fromValue(&owner)}}));
        QUICK_FIND(box, fx, in(QStringLiteral("field"), Kit::phoneInput));
        QUICK_FIND(counter, fx, in(QStringLiteral("field"), Kit::phoneCounter));
        QUICK_FIND(error, fx, in(QStringLiteral("field"), Kit::phoneError));
        QCOMPARE(counter->property("text").toString(), QStringLiteral("Còn lại 6/10 số"));
        QVERIFY(!error->isVisible());
        QCOMPARE(borderColor(box), kWhite);

        fx.click(box);
        fx.typeText(QStringLiteral("34567890"));
        QCOMPARE(counter->property("text").toString(), QStringLiteral("Còn lại 0/10 số"));
        QCOMPARE(reported(fx).size(), 6);
        QCOMPARE(reported(fx).constLast(), QStringLiteral("0912345678"));
        fx.pressBackspace();
        QCOMPARE(counter->property("text").toString(), QStringLiteral("Còn lại 1/10 số"));
        QCOMPARE(reported(fx).constLast(), QStringLiteral("091234567"));
    }

    void phoneFieldKeepsTheOwnersErrorWhileTyping()
    {
        FieldOwner owner;
        owner.redraw(QStringLiteral("1234567890"),
                     QStringLiteral("Định dạng số điện thoại không đúng, vui lòng thử lại."));
        QuickFixture fx;
        QVERIFY(fx.loadQml(fieldScene("EKycEditTextPhoneNumber"),
                           {{QStringLiteral("owner"), QVariant::fromValue(&owner)}}));
        QUICK_FIND(box, fx, in(QStringLiteral("field"), Kit::phoneInput));
        QUICK_FIND(error, fx, in(QStringLiteral("field"), Kit::phoneError));
        QCOMPARE(borderColor(box), kRed);
        fx.click(box);
        QCOMPARE(borderColor(box), kWhite);
        fx.pressBackspace();
        QVERIFY(error->isVisible());
        QCOMPARE(reported(fx), QStringList{"123456789"});
        fx.removeFocus();
        QCOMPARE(borderColor(box), kRed);
    }
};

QTEST_MAIN(TextFieldsTest)
#include "tst_text_fields.moc"
