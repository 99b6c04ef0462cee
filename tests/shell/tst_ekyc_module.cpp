#include "apis/api_error.h"
#include "apis/device_info.h"
#include "ekyc/key_value_store.h"
#include "helpers/toast_helper.h"
#include "shell/ekyc_module.h"
#include "shell/module_qml.h"
#include "shell/routes.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "support/quick_fixture.h"
#include "support/recording_server.h"
#include "support/recording_shell.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

using namespace ekyc;

namespace {

StackNavigator::ViewResolver everyView()
{
    return [](Screen::Id id) { return QUrl(QStringLiteral("qrc:/views/") + Screen::name(id)); };
}

const QByteArray registerPath = "/user-api/lead-auth/public/api/register";

// Posts through `api`; `failed` is set when the call ends: empty on success, else the failure.
QCoro::Task<> postAndKeepFailure(ApiHelper &api, std::optional<QString> &failed)
{
    try {
        co_await api.post(QString::fromLatin1(registerPath.mid(1)), QByteArray("{}"));
        failed = QString();
    } catch (const ApiError &error) {
        failed = error.message();
    }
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

    // A host may close the flow while a request is on its way. The coroutines waiting for the answer must end
    // then, with a failure: a reply taken down with the network manager never finishes, and they would stay
    // suspended for good, their frames and everything those hold leaked.
    void closingTheModuleEndsTheRequestsInFlight()
    {
        RecordingServer silent; // takes the request and never answers
        silent.hold("POST", registerPath);
        QSignalSpy connected(&silent, &RecordingServer::requestRecorded);
        ModuleSettings settings;
        settings.baseUrl = silent.baseUrl();
        MemoryKeyValueStore store;
        RecordingHostChannel host;
        auto module = std::make_unique<EKycModule>(settings, store, host, everyView());
        std::optional<QString> failure;
        postAndKeepFailure(module->api(), failure);
        QVERIFY(connected.wait());
        QSignalSpy toasts(&module->toasts(), &ToastHelper::toastRequested);

        module.reset();
        // Cancelled by its owner, not failed by the service: nothing to tell the customer.
        QCOMPARE(toasts.count(), 0);
        QVERIFY(failure);
        QVERIFY2(failure->startsWith(u"the service could not be reached"), qPrintable(*failure));
    }

    // The transport alone, owned by something other than a module: going away, it ends what it still
    // runs; once told its owner is going, it sends nothing more (a failure's retry, a screen that
    // loads as it opens), since nobody would end that request. Either way the caller's coroutine
    // completes with ApiError and the customer is told nothing.
    void requestsEndWithTheirTransport_data()
    {
        QTest::addColumn<bool>("sentBeforeCancelling");
        QTest::addColumn<QString>("failure");
        QTest::newRow("in flight when the transport goes")
            << true << QStringLiteral("the service could not be reached");
        QTest::newRow("sent after the owner began to go") << false << QStringLiteral("the request was not sent");
    }
    void requestsEndWithTheirTransport()
    {
        QFETCH(bool, sentBeforeCancelling);
        QFETCH(QString, failure);
        RecordingServer silent; // takes the request and never answers
        silent.hold("POST", registerPath);
        QSignalSpy connected(&silent, &RecordingServer::requestRecorded);
        ModuleSettings settings;
        settings.baseUrl = silent.baseUrl();
        MemoryKeyValueStore store;
        SystemDeviceInfo deviceInfo(settings.platform);
        ToastHelper toasts;
        QSignalSpy toasted(&toasts, &ToastHelper::toastRequested);
        FailureReporter reporter{toasts};
        QNetworkAccessManager network;
        auto api = std::make_unique<ApiHelper>(network, store, deviceInfo, reporter, settings);
        if (!sentBeforeCancelling)
            api->cancelRequests();

        std::optional<QString> failed;
        QCoro::Task<> call = postAndKeepFailure(*api, failed);
        if (sentBeforeCancelling) {
            QVERIFY(connected.wait());
            QVERIFY(!call.isReady());
            api.reset();
        }
        QVERIFY(call.isReady());
        QVERIFY(failed);
        QVERIFY2(failed->startsWith(failure), qPrintable(*failed));
        QCOMPARE(toasted.count(), 0);
        QCOMPARE(connected.count(), sentBeforeCancelling ? 1 : 0);
    }

    void startShowsTheBasicInformationScreen()
    {
        MemoryKeyValueStore store;
        RecordingHostChannel host;
        EKycModule module({}, store, host, everyView());
        module.start();
        QCOMPARE(module.navigator().stack(), QList<Route>{Routes::stepOne()});
    }
};

QTEST_MAIN(EKycModuleTest)
#include "tst_ekyc_module.moc"
