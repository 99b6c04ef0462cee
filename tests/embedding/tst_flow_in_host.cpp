// The flow as a host places it: an item inside the host's own window, beside the host's own
// content, which the flow's alert neither dims nor blocks.
#include "driver/screen_driver.h"
#include "driver/screen_names.h"
#include "ekyc/key_value_store.h"
#include "ekyc/onboarding.h"
#include "embedding/onboarding_access.h"
#include "shell/dialog_service.h"
#include "shell/ekyc_module.h"
#include "support/fake_camera.h"
#include "support/recording_shell.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace ekyc;

namespace {

const QByteArray hostWindow = R"(
import QtQuick
import EKyc

Window {
    width: 700
    height: 812
    visible: true

    Rectangle {
        objectName: "host.column"
        width: 325
        height: parent.height
        color: "#0b3d2e"

        property int presses: 0

        MouseArea {
            anchors.fill: parent
            onClicked: parent.presses++
        }
    }
    Item {
        objectName: "host.slot"
        x: 325
        width: parent.width - 325
        height: parent.height

        EKycFlow {
            onCloseRequested: parent.objectName = "host.slot.closed"
        }
    }
}
)";

struct HostFixture {
    HostFixture() : onboarding({}, store, host, ModuleFacilities{&cameras, &links, &applicationState}) {}

    EKycModule &module() { return OnboardingAccess::module(onboarding); }

    MemoryKeyValueStore store;
    RecordingHostChannel host;
    FakeCameraService cameras;
    RecordingLinkOpener links;
    FakeApplicationState applicationState;
    QQmlEngine engine;
    EKycOnboarding onboarding;
};

QQuickItem *named(QObject &root, const QString &name)
{
    return root.findChild<QQuickItem *>(name);
}

} // namespace

class FlowInHostTest : public QObject {
    Q_OBJECT

private slots:
    void aQmlHostPlacesTheFlowBesideItsOwnContent()
    {
        HostFixture f;
        f.onboarding.install(f.engine);
        QQmlComponent component(&f.engine);
        component.setData(hostWindow, QUrl());
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(window, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        QQuickItem *slot = named(*window, QStringLiteral("host.slot"));
        QQuickItem *flow = named(*window, QStringLiteral("ekyc.flow"));
        QVERIFY(slot && flow);
        QCOMPARE(flow->parentItem(), slot);
        QCOMPARE(QSizeF(flow->width(), flow->height()), QSizeF(slot->width(), slot->height()));
        QTRY_COMPARE(f.module().navigator().currentScreen(), ScreenNames::StepOne::screen);

        // An alert dims and blocks the flow; the host's column stays as it was and keeps its taps.
        f.module().dialogs().showAlert({QStringLiteral("k"), QStringLiteral("Thông báo"), {QStringLiteral("Nội dung")}, {}});
        ScreenDriver driver(*window);
        QTRY_VERIFY(named(*window, QStringLiteral("alert.backdrop"))->isVisible());
        QVERIFY(driver.settle());
        const QImage picture = driver.grab();
        const qreal scale = picture.width() / qreal(window->width());
        QCOMPARE(picture.pixelColor(QPoint(int(10 * scale), int(10 * scale))), QColor(0x0b, 0x3d, 0x2e));
        const QColor flowCorner = picture.pixelColor(QPoint(int(330 * scale), int(800 * scale)));
        QVERIFY2(flowCorner.lightness() < 160, qPrintable(flowCorner.name()));
        QQuickItem *column = named(*window, QStringLiteral("host.column"));
        QVERIFY(driver.click(column));
        QTRY_COMPARE(column->property("presses").toInt(), 1);

        // The customer leaving reaches the host through the flow's own signal too.
        QSignalSpy closed(&f.onboarding, &EKycOnboarding::closeRequested);
        Q_EMIT f.module().closeRequested();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(slot->objectName(), QStringLiteral("host.slot.closed"));
    }

    void aCppHostGetsTheFlowAsAnItemFillingItsParent()
    {
        HostFixture f;
        QQuickWindow window;
        window.resize(400, 700);
        auto *place = new QQuickItem(window.contentItem());
        place->setSize(QSizeF(300, 600));
        QQuickItem *flow = f.onboarding.createFlow(f.engine, place);
        QVERIFY(flow);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(flow->parentItem(), place);
        QCOMPARE(QSizeF(flow->width(), flow->height()), QSizeF(300, 600));
        QTRY_COMPARE(f.module().navigator().currentScreen(), ScreenNames::StepOne::screen);
        // One run shows one flow: a second item in the same engine opens nothing again.
        QVERIFY(f.onboarding.createFlow(f.engine, place));
        QCOMPARE(f.module().navigator().depth(), 1);
    }
};

QTEST_MAIN(FlowInHostTest)
#include "tst_flow_in_host.moc"
