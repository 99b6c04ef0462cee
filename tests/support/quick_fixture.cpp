#include "support/quick_fixture.h"

#include "components/fonts.h"

#include <QQmlComponent>
#include <QtTest/qtestsystem.h>

#include <memory>

namespace ekyc {

QuickFixture::QuickFixture(QSize windowSize)
{
    static const bool fontsRegistered = registerFonts();
    if (!fontsRegistered)
        qWarning("QuickFixture: the bundled fonts did not load; grabs will use the machine's fonts");
    // The module's qmldir lies at qrc:/EKyc/.
    m_engine.addImportPath(QStringLiteral("qrc:/"));
    // The window's content is a focus scope that hands the active focus back to the field that
    // had it; an item of its own outside the loaded content really takes it away.
    m_focusSink = new QQuickItem(m_window.contentItem());
    m_window.resize(windowSize);
    m_window.setColor(Qt::white);
    m_window.show();
    m_window.requestActivate();
    if (!QTest::qWaitForWindowActive(&m_window))
        qWarning("QuickFixture: the window did not become active; key events may go nowhere");
}

QuickFixture::~QuickFixture()
{
    delete m_root;
}

bool QuickFixture::loadQml(const QByteArray &body, const QVariantMap &initialProperties)
{
    QQmlComponent component(&m_engine);
    component.setData("import QtQuick; import QtQuick.Controls; import QtQuick.Layouts; import EKyc\n" + body,
                      QUrl(QStringLiteral("qrc:/quick_fixture/Inline.qml")));
    return create(component, initialProperties);
}

bool QuickFixture::load(const QUrl &url, const QVariantMap &initialProperties)
{
    QQmlComponent component(&m_engine, url, QQmlComponent::PreferSynchronous);
    return create(component, initialProperties);
}

bool QuickFixture::create(QQmlComponent &component, const QVariantMap &initialProperties)
{
    delete m_root;
    // Qt 6.4 crashes when asked to create from a component that did not load.
    if (!component.isReady()) {
        qWarning().noquote() << "QuickFixture: cannot load" << component.url().toString() << "\n"
                             << component.errorString();
        return false;
    }
    std::unique_ptr<QObject> object(component.createWithInitialProperties(initialProperties));
    auto *item = qobject_cast<QQuickItem *>(object.get());
    if (!item) {
        qWarning().noquote() << "QuickFixture: cannot create" << component.url().toString()
                             << (object ? "as its root is not an Item" : "") << "\n"
                             << component.errorString();
        return false;
    }
    object.release();
    m_root = item;
    m_root->setParentItem(m_window.contentItem());
    m_root->setSize(m_window.size());
    return true;
}

void QuickFixture::removeFocus()
{
    m_focusSink->forceActiveFocus(Qt::MouseFocusReason);
}

bool QuickFixture::grabToPng(const QString &fileName)
{
    return grab().save(fileName, "PNG");
}

} // namespace ekyc
