#include "shell/ekyc_module.h"
#include "shell/key_value_store.h"
#include "shell/module_qml.h"
#include "shell/routes.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "support/quick_fixture.h"
#include "support/recording_shell.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

namespace {

StackNavigator::ViewResolver everyView()
{
    return [](Screen::Id id) { return QUrl(QStringLiteral("qrc:/views/") + Screen::name(id)); };
}

} // namespace

class EKycModuleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void qmlSingletonsAreTheRootsInstances()
    {
        MemoryKeyValueStore store;
        RecordingHostChannel host;
        EKycModule module({}, store, host, everyView());
        auto quick = std::make_unique<QuickFixture>();
        installModule(quick->engine(), module);
        QVERIFY(quick->loadQml("Item { property QtObject holder: EKycStepOneNotifier; property QtObject again: "
                               "EKycStepOneNotifier; property QtObject navigator: EKycNavigator }"));

        QObject *holder = quick->root()->property("holder").value<QObject *>();
        QCOMPARE(holder, &module.stepOneNotifier());
        QCOMPARE(quick->root()->property("again").value<QObject *>(), holder);
        QCOMPARE(quick->root()->property("navigator").value<QObject *>(), &module.navigator());

        // The engine does not own them: they outlive it, with their state.
        module.stepOneNotifier().setPhoneNumber(QStringLiteral("0912345678"));
        quick.reset();
        QCOMPARE(module.stepOneNotifier().phoneNumber(), QStringLiteral("0912345678"));
    }

    void eachModuleHasItsOwnState()
    {
        MemoryKeyValueStore store;
        RecordingHostChannel host;
        EKycModule first({}, store, host, everyView());
        EKycModule second({}, store, host, everyView());
        first.stepOneNotifier().setPhoneNumber(QStringLiteral("0912345678"));
        QVERIFY(second.stepOneNotifier().phoneNumber().isEmpty());
        QVERIFY(&first.stepOneNotifier() != &second.stepOneNotifier());
    }

    void startShowsTheBasicInformationScreenWithTheCameras()
    {
        MemoryKeyValueStore store;
        RecordingHostChannel host;
        EKycModule module({}, store, host, everyView());
        const QList<CameraDescriptor> none;
        module.start(none);
        QCOMPARE(module.navigator().stack(), QList<Route>{Routes::stepOne(none)});
    }
};

QTEST_MAIN(EKycModuleTest)
#include "tst_ekyc_module.moc"
