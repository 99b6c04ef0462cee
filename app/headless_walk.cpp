#include "headless_walk.h"

#include "shell/ekyc_module.h"
#include "step_one/ekyc_step_one_notifier.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextStream>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

QQuickItem *findByName(QQuickItem *root, const QString &objectName)
{
    if (!root)
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findByName(child, objectName))
            return found;
    }
    return nullptr;
}

QQuickItem *firstTextInput(QQuickItem *root)
{
    if (root->inherits("QQuickTextInput"))
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = firstTextInput(child))
            return found;
    }
    return nullptr;
}

} // namespace

HeadlessWalk::HeadlessWalk(QQuickWindow &window, EKycModule &module, QDir outputDirectory)
    : m_window(window), m_module(module), m_out(std::move(outputDirectory))
{
    QObject::connect(&m_module.navigator(), &StackNavigator::viewMissing,
                     [this](const QString &screen) { m_missingView = screen; });
}

QCoro::Task<bool> HeadlessWalk::run()
{
    if (!m_out.mkpath(QStringLiteral("."))) {
        err() << "headless walk: cannot create " << m_out.path() << Qt::endl;
        co_return false;
    }
    co_return co_await walkStepOne();
}

QCoro::Task<bool> HeadlessWalk::walkStepOne()
{
    if (!co_await waitForScreen(QStringLiteral("EKycStepOne")))
        co_return false;

    // Numbers the rules refuse first, so that a picture shows both error lines: a short ID
    // number fails the submission, a phone number starting with 1 fails when the field is left.
    typeInto(QStringLiteral("stepOne.phoneNumber"), QStringLiteral("0912345678"));
    typeInto(QStringLiteral("stepOne.idNumber"), QStringLiteral("12345"));
    tap(QStringLiteral("stepOne.submit"));
    co_await settle();
    clearField(QStringLiteral("stepOne.phoneNumber"));
    typeInto(QStringLiteral("stepOne.phoneNumber"), QStringLiteral("1912345678"));
    tapBlankArea();
    co_await settle();
    if (m_failed || !saveScreen(QStringLiteral("EKycStepOne-errors")))
        co_return false;

    clearField(QStringLiteral("stepOne.phoneNumber"));
    typeInto(QStringLiteral("stepOne.phoneNumber"), QStringLiteral("0912345678"));
    clearField(QStringLiteral("stepOne.idNumber"));
    typeInto(QStringLiteral("stepOne.idNumber"), QStringLiteral("079123456789"));
    co_await settle();
    if (m_failed || !saveScreen(QStringLiteral("EKycStepOne")))
        co_return false;

    EKycStepOneNotifier &stepOne = m_module.stepOneNotifier();
    const QString before = m_module.navigator().currentScreen();
    tap(QStringLiteral("stepOne.submit"));
    if (m_failed)
        co_return false;
    for (int waited = 0; waited < 100 && stepOne.isLoading(); ++waited)
        co_await settle();
    co_await settle();
    if (m_module.navigator().currentScreen() == before && !m_missingView.isEmpty()) {
        err() << "headless walk: the flow goes on at " << m_missingView << ", which this build does not have yet"
              << Qt::endl;
        co_return true;
    }
    if (m_module.navigator().currentScreen() == before) {
        err() << "headless walk: the basic information was not taken by the service at " << m_module.settings().baseUrl
              << Qt::endl;
        saveScreen(QStringLiteral("EKycStepOne-submitted"));
        co_return false;
    }
    co_return saveScreen(m_module.navigator().currentScreen());
}

QCoro::Task<bool> HeadlessWalk::waitForScreen(const QString &screen)
{
    for (int waited = 0; waited < 100 && m_module.navigator().currentScreen() != screen; ++waited)
        co_await settle();
    if (m_module.navigator().currentScreen() != screen) {
        err() << "headless walk: expected " << screen << ", the module shows " << m_module.navigator().currentScreen()
              << Qt::endl;
        co_return false;
    }
    co_await settle();
    co_return true;
}

QCoro::Task<> HeadlessWalk::settle()
{
    // Lets bindings, layouts and a frame run before a picture is taken or a control is used.
    QTimer timer;
    timer.start(100ms);
    co_await timer;
    QCoreApplication::processEvents();
}

bool HeadlessWalk::saveScreen(const QString &name)
{
    const QString path = m_out.filePath(name + QStringLiteral(".png"));
    if (!m_window.grabWindow().save(path)) {
        err() << "headless walk: cannot write " << path << Qt::endl;
        return false;
    }
    err() << "headless walk: saved " << path << Qt::endl;
    return true;
}

QQuickItem *HeadlessWalk::item(const QString &objectName)
{
    QQuickItem *found = findByName(m_window.contentItem(), objectName);
    if (!found) {
        m_failed = true;
        err() << "headless walk: no item " << objectName << " on " << m_module.navigator().currentScreen() << Qt::endl;
    }
    return found;
}

void HeadlessWalk::typeInto(const QString &objectName, const QString &text)
{
    QQuickItem *field = item(objectName);
    QQuickItem *input = field ? firstTextInput(field) : nullptr;
    if (!input)
        return;
    input->forceActiveFocus(Qt::MouseFocusReason);
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, &m_window, Qt::Key_unknown, character, Qt::NoModifier);
}

void HeadlessWalk::clearField(const QString &objectName)
{
    QQuickItem *field = item(objectName);
    QQuickItem *input = field ? firstTextInput(field) : nullptr;
    if (!input)
        return;
    input->forceActiveFocus(Qt::MouseFocusReason);
    const int length = int(input->property("text").toString().size());
    for (int i = 0; i < length; ++i)
        QTest::keyClick(&m_window, Qt::Key_Backspace);
}

void HeadlessWalk::tap(const QString &objectName)
{
    QQuickItem *target = item(objectName);
    if (!target)
        return;
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void HeadlessWalk::tapBlankArea()
{
    // The bottom of a phone-sized screen is empty on every form of the flow.
    QTest::mouseClick(&m_window, Qt::LeftButton, Qt::NoModifier, QPoint(12, m_window.height() - 12));
}
