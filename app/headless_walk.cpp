#include "headless_walk.h"

#include "ekyc_otp/ekyc_otp_notifier.h"
#include "shell/ekyc_module.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_two/ekyc_step_two_notifier.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <coroutine>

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

// Resumes the walk from the event loop after `delay`. The walk never resumes inside a signal
// emission of an object that the walk itself owns and destroys.
struct Pause {
    std::chrono::milliseconds delay;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> walk) const
    {
        QTimer::singleShot(delay, [walk] { walk.resume(); });
    }
    void await_resume() const noexcept {}
};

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
    // One leg per screen; a leg that reaches the edge of this build ends the walk successfully.
    // (No co_await inside a condition: GCC 12 loses the awaiting coroutine there.)
    Leg leg = Leg::Failed;
    leg = co_await walkStepOne();
    if (leg != Leg::Next)
        co_return leg == Leg::BuildsEdge;
    leg = co_await walkOtp();
    if (leg != Leg::Next)
        co_return leg == Leg::BuildsEdge;
    leg = co_await walkStepTwo();
    if (leg != Leg::Next)
        co_return leg == Leg::BuildsEdge;
    err() << "headless walk: the flow went on to " << m_module.navigator().currentScreen()
          << ", which the walk does not know yet" << Qt::endl;
    co_return saveScreen(m_module.navigator().currentScreen());
}

QCoro::Task<HeadlessWalk::Leg> HeadlessWalk::walkStepOne()
{
    const bool shown = co_await waitForScreen(QStringLiteral("EKycStepOne"));
    if (!shown)
        co_return Leg::Failed;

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
        co_return Leg::Failed;

    clearField(QStringLiteral("stepOne.phoneNumber"));
    typeInto(QStringLiteral("stepOne.phoneNumber"), QStringLiteral("0912345678"));
    clearField(QStringLiteral("stepOne.idNumber"));
    typeInto(QStringLiteral("stepOne.idNumber"), QStringLiteral("079123456789"));
    co_await settle();
    if (m_failed || !saveScreen(QStringLiteral("EKycStepOne")))
        co_return Leg::Failed;

    tap(QStringLiteral("stepOne.submit"));
    co_return co_await leave(QStringLiteral("EKycStepOne"), QStringLiteral("the basic information"));
}

QCoro::Task<HeadlessWalk::Leg> HeadlessWalk::walkOtp()
{
    const bool shown = co_await waitForScreen(QStringLiteral("EKycOtp"));
    if (!shown)
        co_return Leg::Failed;
    // The sandbox of the walk sends this OTP every time. The boxes move the focus on by
    // themselves, as the customer types.
    typeInto(QStringLiteral("otp.boxes"), QStringLiteral("123456"));
    co_await settle();
    if (m_failed || !m_module.otpNotifier().isOtpComplete() || !saveScreen(QStringLiteral("EKycOtp")))
        co_return Leg::Failed;

    tap(QStringLiteral("otp.confirm"));
    co_return co_await leave(QStringLiteral("EKycOtp"), QStringLiteral("the OTP"));
}

QCoro::Task<HeadlessWalk::Leg> HeadlessWalk::walkStepTwo()
{
    const bool shown = co_await waitForScreen(QStringLiteral("EKycStepTwo"));
    if (!shown)
        co_return Leg::Failed;
    EKycStepTwoNotifier &stepTwo = m_module.stepTwoNotifier();

    // Touching the tail field chooses the tail way; "Tìm kiếm" searches it.
    typeInto(QStringLiteral("stepTwo.tailNumber"), QStringLiteral("68"));
    tap(QStringLiteral("stepTwo.submit"));
    co_await settle();
    for (int waited = 0; waited < 100 && stepTwo.isLoading(); ++waited)
        co_await settle();
    if (m_failed || stepTwo.accountList().isEmpty()) {
        err() << "headless walk: the sandbox offered no special number for the tail 68" << Qt::endl;
        saveScreen(QStringLiteral("EKycStepTwo-searched"));
        co_return Leg::Failed;
    }
    scrollTo(QStringLiteral("stepTwo.tailWay"));
    co_await settle();
    if (m_failed || !saveScreen(QStringLiteral("EKycStepTwo")))
        co_return Leg::Failed;

    tap(QStringLiteral("stepTwo.feeDetail"));
    co_await settle();
    if (m_failed || !item(QStringLiteral("FeeDetailModal.table")) || !saveScreen(QStringLiteral("FeeDetailModal")))
        co_return Leg::Failed;
    tap(QStringLiteral("FeeDetailModal.close"));
    co_await settle();

    // Reserve the first number offered.
    scrollTo(QStringLiteral("EKycAccountList.row0"));
    co_await settle();
    tap(QStringLiteral("EKycAccountList.select"));
    co_return co_await leave(QStringLiteral("EKycStepTwo"), QStringLiteral("the special number"));
}

QCoro::Task<HeadlessWalk::Leg> HeadlessWalk::leave(QString screen, QString what)
{
    if (m_failed)
        co_return Leg::Failed;
    m_missingView.clear();
    for (int waited = 0; waited < 100 && m_module.navigator().currentScreen() == screen && m_missingView.isEmpty();
         ++waited)
        co_await settle();
    co_await settle();
    if (m_module.navigator().currentScreen() != screen)
        co_return Leg::Next;
    if (!m_missingView.isEmpty()) {
        err() << "headless walk: the flow goes on at " << m_missingView << ", which this build does not have yet"
              << Qt::endl;
        co_return Leg::BuildsEdge;
    }
    err() << "headless walk: " << what << " was not taken by the service at " << m_module.settings().baseUrl
          << Qt::endl;
    saveScreen(screen + QStringLiteral("-submitted"));
    co_return Leg::Failed;
}

QCoro::Task<bool> HeadlessWalk::waitForScreen(QString screen)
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
    // Lets bindings, layouts, requests and a frame run before a picture is taken or a control
    // is used.
    co_await Pause{100ms};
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

void HeadlessWalk::scrollTo(const QString &objectName)
{
    QQuickItem *target = item(objectName);
    if (!target)
        return;
    for (QQuickItem *page = target->parentItem(); page; page = page->parentItem()) {
        if (!page->inherits("QQuickFlickable"))
            continue;
        QQuickItem *content = page->property("contentItem").value<QQuickItem *>();
        const qreal top = target->mapToItem(content, QPointF(0, 0)).y() - 16;
        const qreal bottom = page->property("contentHeight").toReal() - page->height();
        page->setProperty("contentY", std::clamp(top, 0.0, std::max(bottom, 0.0)));
        return;
    }
}
