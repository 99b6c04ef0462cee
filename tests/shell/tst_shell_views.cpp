#include "driver/screen_names.h"
#include "helpers/toast_helper.h"
#include "shell/ekyc_module.h"
#include "ekyc/key_value_store.h"
#include "shell/module_qml.h"
#include "support/quick_fixture.h"
#include "support/recording_shell.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

using namespace ekyc;

namespace {
const QString markup = QStringLiteral("<img src=\"https://elsewhere.example/x.png\"><b>Hồ sơ</b>");
constexpr int plainText = 0; // Text.PlainText
} // namespace

// The root's views draw what the service says (dialog texts, toast messages) as plain text.
class ShellViewsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void serviceTextsAreNeverMarkup_data()
    {
        QTest::addColumn<QByteArray>("view");
        QTest::addColumn<QString>("textItem");
        QTest::newRow("dialog paragraph") << QByteArray("Item { EKycAlertDialog {} }") << "alert.paragraph.0";
        QTest::newRow("toast") << QByteArray("EKycToastHost {}") << "toast.0/toast.text";
    }

    void serviceTextsAreNeverMarkup()
    {
        QFETCH(QByteArray, view);
        QFETCH(QString, textItem);
        MemoryKeyValueStore store;
        RecordingHostChannel host;
        EKycModule module({}, store, host, [](Screen::Id) { return QUrl(QStringLiteral("qrc:/x")); });
        QuickFixture quick;
        installModule(quick.engine(), module);
        QVERIFY(quick.loadQml(view));

        module.dialogs().showAlert({QStringLiteral("k"), QStringLiteral("Thông báo"), {markup}, {}});
        module.toasts().showError(markup);

        QTRY_VERIFY(quick.find(textItem));
        QQuickItem *text = quick.find(textItem);
        QCOMPARE(text->property("text").toString(), markup);
        QCOMPARE(text->property("textFormat").toInt(), plainText);
    }

    // Which phone number a button keeps must be readable: no caption is cut, whatever the phone.
    void dialogButtonsShowTheirWholeCaption_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::newRow("375 points") << 375;
        QTest::newRow("320 points") << 320;
    }

    void dialogButtonsShowTheirWholeCaption()
    {
        using namespace ScreenNames;
        QFETCH(int, windowWidth);
        MemoryKeyValueStore store;
        RecordingHostChannel host;
        EKycModule module({}, store, host, [](Screen::Id) { return QUrl(QStringLiteral("qrc:/x")); });
        QuickFixture quick(QSize(windowWidth, 812));
        installModule(quick.engine(), module);
        QVERIFY(quick.loadQml("Item { EKycAlertDialog { anchors.centerIn: parent; width: parent.width - 48 } }"));

        const QStringList titles{QStringLiteral("Sử dụng SĐT mới"), QStringLiteral("Tiếp tục sử dụng SĐT cũ")};
        bool pressed = false;
        module.dialogs().showAlert({QStringLiteral("alert_dialog_lead_02"),
                                    QStringLiteral("Thông báo"),
                                    {QStringLiteral("Quý khách đã có bản ghi trước đó với số điện thoại 0912345678")},
                                    {{titles.at(0), [&] { pressed = true; }}, {titles.at(1), {}}}});
        const QStringList captions{in(Alert::button(0), Kit::actionCaption),
                                   in(Alert::button(1), Kit::secondaryCaption)};
        for (qsizetype i = 0; i < captions.size(); ++i) {
            QTRY_VERIFY(quick.find(captions.at(i)));
            QQuickItem *caption = quick.find(captions.at(i));
            quick.driver().settle();
            QCOMPARE(caption->property("text").toString(), titles.at(i));
            QVERIFY2(!caption->property("truncated").toBool(), qPrintable(titles.at(i)));
            QVERIFY(caption->property("contentWidth").toReal() <= caption->width());
        }
        // Still the dialog's buttons: the first one acts.
        QVERIFY(quick.click(quick.find(Alert::button(0))));
        QVERIFY(pressed);
        QVERIFY(!module.dialogs().visible());
    }
};

QTEST_MAIN(ShellViewsTest)
#include "tst_shell_views.moc"
