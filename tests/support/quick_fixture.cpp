#include "support/quick_fixture.h"

#include "components/fonts.h"

#include <QQmlComponent>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <QtTest/qtestsystem.h>

#include <memory>

namespace {

void collectNamed(QQuickItem *base, const QString &name, QList<QQuickItem *> &found)
{
    for (QQuickItem *child : base->childItems()) {
        if (child->objectName() == name)
            found << child;
        collectNamed(child, name, found);
    }
}

void collectNames(QQuickItem *base, QStringList &names)
{
    for (QQuickItem *child : base->childItems()) {
        if (!child->objectName().isEmpty())
            names << child->objectName();
        collectNames(child, names);
    }
}

// The key that would type `codePoint` on a Latin keyboard; the others travel as text only.
Qt::Key keyFor(char32_t codePoint)
{
    if (codePoint < 0x80 && QChar::isPrint(codePoint))
        return Qt::Key(QChar::toUpper(codePoint));
    return Qt::Key_unknown;
}

} // namespace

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

QQuickItem *QuickFixture::resolve(const QString &path, QString *failure) const
{
    QQuickItem *base = m_window.contentItem();
    for (const QString &name : path.split(u'/')) {
        QList<QQuickItem *> found;
        collectNamed(base, name, found);
        if (found.size() != 1) {
            if (failure) {
                QStringList names;
                collectNames(base, names);
                names.removeDuplicates();
                *failure = QStringLiteral("%1 items named \"%2\" (path \"%3\"); names there: %4")
                               .arg(found.size())
                               .arg(name, path, names.join(QStringLiteral(", ")));
            }
            return nullptr;
        }
        base = found.first();
    }
    return base;
}

QQuickItem *QuickFixture::find(const QString &path) const
{
    return resolve(path, nullptr);
}

QString QuickFixture::explainMissing(const QString &path) const
{
    QString failure;
    return resolve(path, &failure) ? QStringLiteral("\"%1\" is there").arg(path) : failure;
}

void QuickFixture::click(QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void QuickFixture::focus(QQuickItem *item)
{
    item->forceActiveFocus(Qt::MouseFocusReason);
}

void QuickFixture::removeFocus()
{
    m_focusSink->forceActiveFocus(Qt::MouseFocusReason);
}

void QuickFixture::typeText(const QString &text)
{
    for (char32_t codePoint : text.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        QTest::sendKeyEvent(QTest::Click, &m_window, keyFor(codePoint), character, Qt::NoModifier);
    }
}

void QuickFixture::pressBackspace(int times)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(&m_window, Qt::Key_Backspace);
}

QImage QuickFixture::grab()
{
    return m_window.grabWindow();
}

bool QuickFixture::grabToPng(const QString &fileName)
{
    return grab().save(fileName, "PNG");
}
