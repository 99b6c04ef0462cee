#include "apis/api_helper.h"
#include "components/component_rules.h"
#include "ekyc_otp/ekyc_otp_notifier.h"
#include "helpers/toast_helper.h"
#include "shell/ekyc_module.h"
#include "ekyc/key_value_store.h"
#include "shell/routes.h"
#include "step_four/ekyc_step_four_notifier.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_three/ekyc_step_three_liveness_notifier.h"
#include "step_three/ekyc_step_three_notifier.h"
#include "step_three/liveness_screen_state.h"
#include "step_three/step_three_screens.h"
#include "step_two/ekyc_step_two_notifier.h"
#include "support/fake_camera.h"
#include "support/manual_timer_source.h"
#include "support/recording_shell.h"

#include "api.h"
#include "sandbox/sandbox_harness.h"

#include <QFile>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace ekyc;

using namespace std::chrono_literals;

namespace {

const QString fixedOtp = QStringLiteral("123456");
// Short, so that the delayed rows stay quick; the sandbox's delay is well beyond it, so the
// retry is answered before the service gets to the request that timed out.
constexpr int requestTimeoutMs = 1000;
constexpr int faultDelayMs = 2500;

// A front camera whose recordings are MP4 files the sandbox takes.
class VideoCamera final : public CameraHandle {
public:
    explicit VideoCamera(CameraDescriptor description) : CameraHandle(std::move(description)) {}

    bool isInitialized() const override { return m_initialised; }
    bool isRecordingVideo() const override { return !m_file.isEmpty(); }
    QSize previewSize() const override { return m_initialised ? QSize(640, 480) : QSize(); }
    QCoro::Task<> initialize() override
    {
        m_initialised = true;
        Q_EMIT changed();
        co_return;
    }
    void startImageStream(FrameCallback) override {}
    const CameraFrame &latestFrame() const override { return m_frame; }
    QCoro::Task<> prepareForVideoRecording() override { co_return; }
    QCoro::Task<> startVideoRecording(QString outputFile) override
    {
        m_file = outputFile;
        Q_EMIT changed();
        co_return;
    }
    QCoro::Task<QString> stopVideoRecording() override
    {
        const QString file = std::exchange(m_file, QString());
        Q_EMIT changed();
        const std::string video = sampleMp4();
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(video.data(), qint64(video.size())) != qint64(video.size()))
            throw CameraError("cannot write the recording");
        co_return file;
    }
    void dispose() override { m_file.clear(); }

private:
    bool m_initialised = false;
    QString m_file;
    CameraFrame m_frame;
};

class VideoCameras final : public CameraService {
public:
    QCoro::Task<QList<CameraDescriptor>> availableCameras() override { co_return cameras; }
    std::unique_ptr<CameraHandle> open(const CameraDescriptor &camera, ResolutionPreset, bool) override
    {
        return std::make_unique<VideoCamera>(camera);
    }

    const QList<CameraDescriptor> cameras{{QStringLiteral("back"), LensDirection::Back, 90},
                                          {QStringLiteral("front"), LensDirection::Front, 270}};
};

// The requests of the customer's journey, in its order.
enum class Request {
    Register,
    ConfirmOtp,
    Search,
    Select,
    Front,
    Back,
    Liveness,
    Lead41,
    Places,
    Submit41,
    Lead42,
    Cards,
    Submit42,
    FinalOtp,
    FinalConfirm,
};

enum class Fault { Status, Fail, NotJson, Delay };

// How a second press while the request runs is kept from sending it again.
enum class SecondPress {
    HolderIgnores, // the holder's own operation ignores it
    ScreenDrops,   // the screen's button drops presses while the holder's busy flag is on
    NotAPress,     // the request starts when a screen opens; there is nothing to press
    // The capture button classifies the latest frame again and uploads that picture too: the
    // later answer counts. Not pressed twice here.
    CapturesAgain,
};

struct Step {
    Request request;
    const char *name;
    // The sandbox path the fault is planned for, as the sandbox sees it.
    const char *path;
    SecondPress secondPress;
    // Requests for that path in a try that succeeds; a try that meets the fault sends the first only.
    int requestsPerTry = 1;
};

const QList<Step> &journey()
{
    static const QList<Step> steps{
        {Request::Register, "register", "/user-api/lead-auth/public/api/register", SecondPress::ScreenDrops},
        {Request::ConfirmOtp, "confirm OTP", "/user-api/lead-auth/public/api/confirmOTP", SecondPress::ScreenDrops},
        {Request::Search, "special-number search", "/user-api/lead-auth/private/api/search/special-account",
         SecondPress::ScreenDrops},
        {Request::Select, "special-number select", "/user-api/lead-auth/private/api/select/special-account",
         SecondPress::ScreenDrops},
        {Request::Front, "front", "/user-api/lead-auth/private/api/pid/front", SecondPress::CapturesAgain},
        {Request::Back, "back", "/user-api/lead-auth/private/api/pid/back", SecondPress::CapturesAgain},
        {Request::Liveness, "liveness upload", "/user-api/lead-auth/private/api/pid/liveness",
         SecondPress::HolderIgnores},
        {Request::Lead41, "4.1 lead", "/user-api/lead-auth/private/api/get-lead", SecondPress::NotAPress},
        // Both lists, with and without branches: the fault meets the first.
        {Request::Places, "places", "/user-api/static/province/find-all", SecondPress::NotAPress, 2},
        {Request::Submit41, "4.1 submit", "/user-api/lead-auth/private/api/additional/information",
         SecondPress::HolderIgnores},
        {Request::Lead42, "4.2 lead", "/user-api/lead-auth/private/api/leadInfo", SecondPress::NotAPress},
        {Request::Cards, "cards", "/user-api/lead-auth/private/api/cardInfo", SecondPress::NotAPress},
        {Request::Submit42, "4.2 submit", "/user-api/lead-auth/private/api/stepFourSubmit", SecondPress::HolderIgnores},
        {Request::FinalOtp, "final OTP request", "/user-api/lead-auth/private/api/registerOTP",
         SecondPress::HolderIgnores},
        {Request::FinalConfirm, "final confirmation", "/user-api/lead-auth/private/api/confirmOTP",
         SecondPress::ScreenDrops},
    };
    return steps;
}

const Step &stepOf(Request request)
{
    for (const Step &step : journey()) {
        if (step.request == request)
            return step;
    }
    qFatal("no step for a request");
}

QString faultMode(Fault fault)
{
    switch (fault) {
    case Fault::Status:
        return QStringLiteral("status");
    case Fault::Fail:
        return QStringLiteral("fail");
    case Fault::NotJson:
        return QStringLiteral("not-json");
    case Fault::Delay:
        return QStringLiteral("delay");
    }
    return {};
}

// What the customer must be told of the fault: the service's message of a FAIL envelope, else the
// transport's.
QString messageFor(Fault fault)
{
    return fault == Fault::Fail ? QString::fromUtf8(sandbox::texts::internal) : FailureReporter::genericMessage;
}

// One customer's run of the flow: a module of its own against the shared sandbox, with the
// customer's own phone and ID numbers.
class Customer {
public:
    Customer(SandboxHarness &sandbox, int number)
        : phone(QStringLiteral("0913%1").arg(number, 6, 10, QLatin1Char('0'))),
          pid(QStringLiteral("079213%1").arg(number, 6, 10, QLatin1Char('0'))),
          module(settingsFor(sandbox), store, host, everyView(), &timers, {&cameras, nullptr, &applicationState}),
          toasts(&module.toasts(), &ToastHelper::toastRequested)
    {
        module.start(cameras.cameras);
    }

    static ModuleSettings settingsFor(SandboxHarness &sandbox)
    {
        ModuleSettings settings;
        settings.baseUrl = QString::fromStdString("http://127.0.0.1:" + std::to_string(sandbox.server().port()) + "/");
        settings.platform = Platform::Android;
        settings.requestTimeoutMs = requestTimeoutMs;
        return settings;
    }

    static StackNavigator::ViewResolver everyView()
    {
        return [](Screen::Id id) { return QUrl(QStringLiteral("qrc:/views/") + Screen::name(id)); };
    }

    std::optional<Screen::Id> shown()
    {
        const QList<Route> &stack = module.navigator().stack();
        return stack.isEmpty() ? std::nullopt : std::optional(stack.constLast().screen);
    }

    QStringList messagesShown() const
    {
        QStringList messages;
        for (const QList<QVariant> &toast : toasts)
            messages << toast.at(0).toString();
        return messages;
    }

    // What the customer does on the step's screen before the press that sends the request.
    void prepare(Request request)
    {
        switch (request) {
        case Request::ConfirmOtp:
        case Request::FinalConfirm:
            for (int box = 0; box < EKycOTPNotifier::otpLength; ++box)
                module.otpNotifier().boxChanged(box, fixedOtp.mid(box, 1));
            break;
        case Request::Search:
            module.stepTwoNotifier().initTailNumberTypeDropDownButtonList();
            module.stepTwoNotifier().setSpecialNumberType(EKycStepTwoNotifier::tailNumberType());
            module.stepTwoNotifier().onTailNumberChanged(QStringLiteral("68"));
            break;
        case Request::Liveness:
            if (!m_liveness) {
                m_liveness = module.stepThreeScreens().liveness(&m_livenessScreen);
                m_liveness->start();
                QTRY_VERIFY(m_liveness->camera()->isCameraInitialized());
            }
            // The face checks find one valid face; past the control's throttle from an earlier try.
            timers.advance(1s);
            m_liveness->onFaceLivenessCallback(true, QStringLiteral("VALID"), {});
            break;
        case Request::Submit42: {
            EKycStepFourNotifier &stepFour = module.stepFourNotifier();
            stepFour.editEmail(QStringLiteral("an.nguyen@example.vn"));
            stepFour.chooseOpenPrimeCard(1);
            const ProvinceInfos *province = nullptr;
            const DistrictsInfos *district = nullptr;
            for (const ProvinceInfos &p : stepFour.provinceInfosHasBrannch()) {
                for (const DistrictsInfos &d : p.districtsInfos) {
                    if (!province && !d.branchInfos.isEmpty()) {
                        province = &p;
                        district = &d;
                    }
                }
            }
            if (!province)
                break;
            stepFour.pickBranchPlace(EKycStepFourNotifier::City, province->provinceCode, province->provinceName, false);
            stepFour.pickBranchPlace(EKycStepFourNotifier::District, district->districtCode, district->districtName,
                                     false);
            const BranchInfos &branch = district->branchInfos.constFirst();
            stepFour.pickBranch(branch.branchCode, branch.branchAddress);
            break;
        }
        default:
            break;
        }
    }

    // The press (or the screen's opening) that sends the request, and for the liveness video the
    // seven seconds of recording before its upload.
    void press(Request request)
    {
        tap(request);
        if (request == Request::Liveness) {
            for (int second = 0; second <= LivenessScreenState::recordingSeconds; ++second)
                timers.advance(1s);
        }
    }

    // The control the screen's press reaches.
    void tap(Request request)
    {
        switch (request) {
        case Request::Register:
            module.stepOneNotifier().setPhoneNumber(phone);
            module.stepOneNotifier().setIdNumber(pid);
            module.stepOneNotifier().submit();
            break;
        case Request::ConfirmOtp:
            module.otpNotifier().confirm(otpTypeText(OtpType::StepOne));
            break;
        case Request::Search:
            module.stepTwoNotifier().search();
            break;
        case Request::Select:
            module.stepTwoNotifier().reserve(module.stepTwoNotifier().accountList().constFirst());
            break;
        case Request::Front:
            module.stepThreeNotifier().uploadImageFront(documentPicture());
            break;
        case Request::Back:
            module.stepThreeNotifier().uploadImageBack(documentPicture());
            break;
        case Request::Liveness:
            m_liveness->startVideoRecording();
            break;
        // The screen's loads start as it opens; after a failed one the customer presses "Thử lại".
        case Request::Lead41:
        case Request::Places:
            if (module.stepFourNotifier().fourPointOneLoadFailed())
                module.stepFourNotifier().retryFourPointOne();
            else
                module.stepFourNotifier().enterFourPointOne();
            break;
        case Request::Submit41:
            module.stepFourNotifier().continueFourPointOne();
            break;
        case Request::Lead42:
        case Request::Cards:
            if (module.stepFourNotifier().fourPointTwoLoadFailed())
                module.stepFourNotifier().retryFourPointTwo();
            else
                module.stepFourNotifier().enterFourPointTwo();
            break;
        case Request::Submit42:
            module.stepFourNotifier().continueFourPointTwo();
            break;
        case Request::FinalOtp:
            module.stepFourNotifier().confirmFinalStep();
            break;
        case Request::FinalConfirm:
            module.otpNotifier().confirm(otpTypeText(OtpType::StepFour));
            break;
        }
    }

    // A press while the request runs, through the screen's button where that is what drops it.
    void pressAgain(const Step &step)
    {
        if (step.secondPress == SecondPress::NotAPress || step.secondPress == SecondPress::CapturesAgain)
            return;
        if (step.secondPress == SecondPress::ScreenDrops && !ComponentRules::acceptsPress(true, busy(step.request)))
            return;
        tap(step.request);
    }

    // The step's busy flag: what the screen shows its ring or disabled control by.
    bool busy(Request request)
    {
        switch (request) {
        case Request::Register:
            return module.stepOneNotifier().isLoading();
        case Request::ConfirmOtp:
        case Request::FinalConfirm:
            return module.otpNotifier().isLoading();
        case Request::Search:
            return module.stepTwoNotifier().isLoading();
        case Request::Select:
            return !module.stepTwoNotifier().selectingAccountNumber().isEmpty();
        case Request::Front:
        case Request::Back:
            return module.stepThreeNotifier().isLoading();
        case Request::Liveness: {
            const auto state = module.stepThreeLivenessNotifier().captureButtonState();
            return state == EKycStepThreeLivenessNotifier::Recording ||
                   state == EKycStepThreeLivenessNotifier::Processing;
        }
        case Request::Lead41:
        case Request::Places:
        case Request::Lead42:
            return false;
        case Request::Cards:
            return module.stepFourNotifier().isLoadingListCards();
        case Request::Submit41:
        case Request::Submit42:
            return module.stepFourNotifier().isLoading();
        case Request::FinalOtp:
            return module.stepFourNotifier().isLoadingRegisterOTP();
        }
        return false;
    }

    // A screen whose load failed offers to load again; a press needs nothing of the kind.
    bool offersRetry(Request request)
    {
        switch (request) {
        case Request::Lead41:
        case Request::Places:
            return module.stepFourNotifier().fourPointOneLoadFailed();
        case Request::Lead42:
        case Request::Cards:
            return module.stepFourNotifier().fourPointTwoLoadFailed();
        default:
            return true;
        }
    }

    // The request succeeded: the flow went on (the next screen, or what the screen waits for).
    bool wentOn(Request request)
    {
        switch (request) {
        case Request::Register:
            return shown() == Screen::Id::EKycOtp;
        case Request::ConfirmOtp:
            return shown() == Screen::Id::EKycStepTwo;
        case Request::Search:
            return !busy(request) && !module.stepTwoNotifier().accountList().isEmpty();
        case Request::Select:
            return shown() == Screen::Id::EKycStepThree;
        case Request::Front:
            return shown() == Screen::Id::EKycStepThreeFrontCameraReview;
        case Request::Back:
            return shown() == Screen::Id::EKycStepThreeBackCameraReview;
        case Request::Liveness:
            return shown() == Screen::Id::EKycStepFourPointOne;
        case Request::Lead41:
        case Request::Places:
            return module.stepFourNotifier().isLoadedLeadInfo41();
        case Request::Submit41:
            return shown() == Screen::Id::EKycStepFourPointTwo;
        case Request::Lead42:
            return module.stepFourNotifier().isLoadedLeadInfo42();
        case Request::Cards:
            return !busy(request) && !module.stepFourNotifier().listCards().isEmpty();
        case Request::Submit42:
            return shown() == Screen::Id::EKycStepFourConfirm;
        case Request::FinalOtp:
            return shown() == Screen::Id::EKycOtp;
        case Request::FinalConfirm:
            return shown() == Screen::Id::EKycSuccess;
        }
        return false;
    }

    // Whether the step's own screen tells the customer `message` (the document screens' error line).
    bool stepShows(Request request, const QString &message)
    {
        if (request == Request::Front)
            return module.stepThreeNotifier().captureFrontCameraErrorMessage() == message;
        if (request == Request::Back)
            return module.stepThreeNotifier().captureBackCameraErrorMessage() == message;
        return false;
    }

    static QImage documentPicture()
    {
        QImage image(640, 400, QImage::Format_RGB32);
        image.fill(QColor(0xE8, 0xE4, 0xD8));
        return image;
    }

    const QString phone;
    const QString pid;
    MemoryKeyValueStore store;
    RecordingHostChannel host;
    VideoCameras cameras;
    FakeApplicationState applicationState;
    ManualTimerSource timers;
    EKycModule module;
    QSignalSpy toasts;
    QObject m_livenessScreen;
    QPointer<LivenessScreenState> m_liveness;
};

} // namespace

Q_DECLARE_METATYPE(Request)
Q_DECLARE_METATYPE(Fault)

class FlowFaultsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SandboxHarness> m_sandbox;
    int m_customers = 0;

    // How many requests for `path` the sandbox has answered.
    int requestsFor(const char *path) const
    {
        const QString log = QString::fromStdString(m_sandbox->logText());
        const QRegularExpression line(
            QStringLiteral("\"method\":\"(GET|POST)\",\"path\":\"/*%1\"")
                .arg(QRegularExpression::escape(QString::fromLatin1(path).mid(1))),
            QRegularExpression::MultilineOption);
        int count = 0;
        for (auto match = line.globalMatch(log); match.hasNext(); match.next())
            ++count;
        return count;
    }

    void planFault(const Step &step, Fault fault)
    {
        nlohmann::json plan{{"path", step.path}, {"mode", faultMode(fault).toStdString()}, {"count", 1}};
        if (fault == Fault::Status)
            plan["status"] = 503;
        if (fault == Fault::Delay)
            plan["delayMs"] = faultDelayMs;
        const Reply planned = m_sandbox->post("/dev/faults", plan);
        QCOMPARE(planned.status, 200);
    }

    void clearFaults()
    {
        const Reply cleared = m_sandbox->send("DELETE", "/dev/faults", {}, SandboxHarness::headers());
        QCOMPARE(cleared.status, 200);
    }

    // Takes the customer through `request` with no fault.
    void walk(Customer &customer, Request request)
    {
        customer.prepare(request);
        customer.press(request);
        QTRY_VERIFY2(
            customer.wentOn(request) && !customer.busy(request),
            qPrintable(QStringLiteral("%1 did not go on; told: %2")
                           .arg(QString::fromLatin1(stepOf(request).name), customer.messagesShown().join(u" | "))));
    }

    // Takes the customer up to `request`, with the lead already at step four when the request
    // belongs to it (register and OTP then resume at the personal information form).
    void reach(Customer &customer, Request request)
    {
        if (request >= Request::Lead41) {
            const Reply atStepFour = m_sandbox->post(
                "/dev/step-four", {{"phone", customer.phone.toStdString()}, {"pid", customer.pid.toStdString()}});
            QCOMPARE(atStepFour.status, 200);
            walk(customer, Request::Register);
            customer.prepare(Request::ConfirmOtp);
            customer.press(Request::ConfirmOtp);
            QTRY_COMPARE(customer.shown(), Screen::Id::EKycStepFourPointOne);
            // Entering the 4.1 screen loads the lead and the places, entering 4.2 the lead and the
            // cards. A load that succeeded once stays loaded, so a faulted load is the screen's first.
            for (Request earlier :
                 {Request::Lead41, Request::Submit41, Request::Lead42, Request::Submit42, Request::FinalOtp}) {
                const bool sameLoad = (earlier == Request::Lead41 && request == Request::Places) ||
                                      (earlier == Request::Lead42 && request == Request::Cards);
                if (earlier >= request || sameLoad)
                    return;
                walk(customer, earlier);
                if (earlier == Request::Lead42)
                    QTRY_VERIFY(customer.wentOn(Request::Cards));
            }
            return;
        }
        for (const Step &step : journey()) {
            if (step.request == request)
                return;
            walk(customer, step.request);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_sandbox = std::make_unique<SandboxHarness>(
            [](sandbox::SandboxConfig &config) { config.fixedOtp = fixedOtp.toStdString(); });
    }

    void cleanup() { clearFaults(); }

    void eachRequestRecoversFromEachFault_data()
    {
        QTest::addColumn<Request>("request");
        QTest::addColumn<Fault>("fault");
        const QList<std::pair<Fault, const char *>> faults{{Fault::Status, "status 503"},
                                                           {Fault::Fail, "FAIL envelope"},
                                                           {Fault::NotJson, "not JSON"},
                                                           {Fault::Delay, "beyond the time-out"}};
        for (const Step &step : journey()) {
            for (const auto &[fault, name] : faults)
                QTest::addRow("%s, %s", step.name, name) << step.request << fault;
        }
    }

    void eachRequestRecoversFromEachFault()
    {
        QFETCH(Request, request);
        QFETCH(Fault, fault);
        const Step &step = stepOf(request);
        Customer customer(*m_sandbox, ++m_customers);
        reach(customer, request);
        if (QTest::currentTestFailed())
            return;
        const int before = requestsFor(step.path);
        const std::optional<Screen::Id> at = customer.shown();

        planFault(step, fault);
        customer.toasts.clear();
        customer.prepare(request);
        customer.press(request);
        customer.pressAgain(step);

        // Told, and no ring left on, and still where the customer was.
        const QString message = messageFor(fault);
        QTRY_VERIFY2(customer.messagesShown().contains(message) || customer.stepShows(request, message),
                     qPrintable(QStringLiteral("told: %1").arg(customer.messagesShown().join(u" | "))));
        QTRY_VERIFY(!customer.busy(request));
        QTRY_VERIFY(customer.offersRetry(request));
        QVERIFY(!customer.wentOn(request));
        QCOMPARE(customer.shown(), at);

        // Once the service is well again, the same press goes on.
        clearFaults();
        walk(customer, request);
        if (QTest::currentTestFailed())
            return;
        // One request that met the fault and those of the retry: the second press sent nothing.
        QTRY_COMPARE(requestsFor(step.path) - before, 1 + step.requestsPerTry);
    }
};

QTEST_GUILESS_MAIN(FlowFaultsTest)
#include "tst_flow_faults.moc"
