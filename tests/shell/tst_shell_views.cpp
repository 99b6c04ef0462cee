#include "helpers/toast_helper.h"
#include "shell/ekyc_module.h"
#include "shell/key_value_store.h"
#include "shell/module_qml.h"
#include "support/quick_fixture.h"
#include "support/recording_shell.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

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
};

QTEST_MAIN(ShellViewsTest)
#include "tst_shell_views.moc"
