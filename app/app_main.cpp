// The standalone app: stands in for the host banking app around the onboarding module, and
// embeds it the way a host does.

#include "camera/qt_camera_service.h"
#include "ekyc/key_value_store.h"
#include "ekyc/module_settings.h"
#include "ekyc/onboarding.h"
#include "embedding/onboarding_access.h"
#include "first_frame_timer.h"
#include "foundation/host_channel.h"
#include "headless_walk.h"
#include "parse_or_refuse.h"
#include "process_memory.h"
#include "shell/ekyc_module.h"
#include "virtual_camera/virtual_camera_service.h"
#ifdef EKYC_QML_PROFILING
#include "profiling/keystroke_probe.h"
#endif

#include <QCommandLineParser>
#include <QCoroTask>
#include <QDir>
#include <QGuiApplication>
#include <QMap>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace ekyc {

namespace {

bool hasFlag(int argc, char *argv[], const char *flag)
{
    return std::any_of(argv + 1, argv + argc, [flag](const char *argument) { return qstrcmp(argument, flag) == 0; });
}

bool wantsHeadless(int argc, char *argv[])
{
    return hasFlag(argc, argv, "--headless") ||
           (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
}

void addOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("Sorvik onboarding module, standalone"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(
        {QStringLiteral("headless"), QStringLiteral("Walk the flow offscreen and save a picture per screen.")});
    parser.addOption({QStringLiteral("walk-in-window"),
                      QStringLiteral("Walk the flow as --headless does, but in a window on the display, through the "
                                     "window system and the OpenGL renderer a person's run uses.")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder for the pictures of the walk."),
                      QStringLiteral("DIR"), QStringLiteral("screens")});
    parser.addOption({QStringLiteral("walk"),
                      QStringLiteral("Which offscreen walk: whole (the journey to the end), interrupted (left once "
                                     "4.1 is sent) or resume (that customer coming back)."),
                      QStringLiteral("WALK"), QStringLiteral("whole")});
    parser.addOption({QStringLiteral("memory-per-screen"),
                      QStringLiteral("Development: with a walk, print the resident memory, the threads and the Qt "
                                     "WebEngine processes' resident memory at each screen it pictures "
                                     "(scripts/memory-figure).")});
    parser.addOption({QStringLiteral("time-to-first-frame"),
                      QStringLiteral("Print the milliseconds from process start to the first frame shown, and exit.")});
    parser.addOption(
        {QStringLiteral("store"), QStringLiteral("File of the host key-value store."), QStringLiteral("FILE")});
#ifdef EKYC_QML_PROFILING
    parser.addOption({QStringLiteral("profile-keystroke"),
                      QStringLiteral("Once a walk has ended on 4.2, type one character into its e-mail field and "
                                     "leave the field, each between marks for the QML profiler, and exit.")});
#endif
    for (const QString &flag : ModuleSettingsLoader::flagNames())
        parser.addOption({flag, QStringLiteral("Module setting %1.").arg(flag), QStringLiteral("VALUE")});
}

VirtualCameraSettings::Result virtualCameraOptions(const ModuleSettings::VirtualCameraTexts &texts)
{
    return VirtualCameraSettings{texts.footage0, texts.footage1, texts.layout, texts.padding, texts.phone}.options();
}

// The walk's footage comes from the virtual camera's own.
HeadlessWalk::ShowFootage showVirtualFootage(VirtualCameraService &cameras)
{
    return [&cameras](int entry, const QString &name) {
        try {
            cameras.setFootage(entry, QDir(VirtualCameraOptions::footageDirectory()).filePath(name));
        } catch (const CameraError &error) {
            return QStringLiteral("the virtual camera cannot play %1: %2").arg(name, QString::fromUtf8(error.what()));
        }
        return QString();
    };
}

// "memory-at-screen: NAME resident-kb=N anonymous-kb=N threads=N web-engine-kb=N,N" on standard output, as
// scripts/memory-figure reads it.
void printMemoryAt(const QString &screen)
{
    QStringList webEngine;
    for (const auto &process : ProcessMemory::descendants(QStringLiteral("QtWebEngineProcess"))) {
        // One that has ended meanwhile is left out.
        if (const qint64 resident = ProcessMemory::read(QString::number(process.pid)).residentKb; resident >= 0)
            webEngine << QString::number(resident);
    }
    std::printf("memory-at-screen: %s %s web-engine-kb=%s\n", qPrintable(screen),
                qPrintable(ProcessMemory::describe(ProcessMemory::read())), qPrintable(webEngine.join(u',')));
    std::fflush(stdout);
}

// The device's cameras when it has any, otherwise the virtual camera: which one is decided by the
// listing, in the background.
class FallbackCameraService final : public CameraService {
public:
    FallbackCameraService(CameraService &first, CameraService &fallback) : m_first(first), m_fallback(fallback) {}

    QCoro::Task<QList<CameraDescriptor>> availableCameras() override
    {
        QList<CameraDescriptor> cameras = co_await listCamerasAtStartUp(m_first);
        if (!cameras.isEmpty())
            co_return cameras;
        m_chosen = &m_fallback;
        co_return co_await m_fallback.availableCameras();
    }
    std::unique_ptr<CameraHandle> open(const CameraDescriptor &camera, ResolutionPreset preset,
                                       bool enableAudio) override
    {
        return m_chosen->open(camera, preset, enableAudio);
    }

private:
    CameraService &m_first;
    CameraService &m_fallback;
    CameraService *m_chosen = &m_first;
};

} // namespace

} // namespace ekyc

using namespace ekyc;

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationVersion(QStringLiteral(EKYC_VERSION));
    // Qt reads "--platform NAME" as its own window-system flag (and aborts on a name such as "android")
    // and drops a bare "--platform", either way before the module could see its platform setting.
    if (hasFlag(argc, argv, "--platform")) {
        // Qt Core leaves the flag alone, so the usage can be printed before Qt Gui would take it.
        QCoreApplication core(argc, argv);
        QCommandLineParser parser;
        addOptions(parser);
        refuseCommandLine(parser, QStringLiteral("the platform setting takes its value after '=': --platform=NAME"));
    }
    const bool walkInWindow = hasFlag(argc, argv, "--walk-in-window");
    const bool headless = !walkInWindow && wantsHeadless(argc, argv);
    const bool walks = headless || walkInWindow;
    if (headless) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QUICK_BACKEND", "software");
    }
    EKycOnboarding::prepareApplication();
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Sorvik"));
    QGuiApplication::setApplicationName(QStringLiteral("ekyc-onboarding"));

    QCommandLineParser parser;
    addOptions(parser);
    parseOrRefuse(parser, app);

    // The loader reads "--name=value"; the parser also accepts "--name value", which it would miss.
    QStringList settingFlags;
    for (const QString &flag : ModuleSettingsLoader::flagNames()) {
        for (const QString &value : parser.values(flag))
            settingFlags << QStringLiteral("--%1=%2").arg(flag, value);
    }
    const auto loaded = ModuleSettingsLoader::load(settingFlags, QProcessEnvironment::systemEnvironment());
    if (!loaded.settings) {
        std::cerr << "ekyc: " << loaded.error.toStdString() << std::endl;
        return 2;
    }

    const QString storePath =
        parser.isSet(QStringLiteral("store"))
            ? parser.value(QStringLiteral("store"))
            : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/host-store.ini");
    SettingsKeyValueStore store(storePath);
    JsonLinesHostChannel hostChannel;

    const auto virtualOptions = virtualCameraOptions(loaded.settings->virtualCamera);
    if (!virtualOptions.options) {
        std::cerr << "ekyc: " << virtualOptions.error.toStdString() << std::endl;
        return 2;
    }
    QtCameraService deviceCameras(
        {loaded.settings->cameraSensorOrientationFront, loaded.settings->cameraSensorOrientationBack});
    VirtualCameraService virtualCameras(*virtualOptions.options);
    FallbackCameraService deviceOrVirtual(deviceCameras, virtualCameras);
    // The walk shows the virtual camera its footage, so on a walk it plays unless the device is asked for.
    const auto choice = walks && loaded.settings->camera == ModuleSettings::CameraChoice::Auto
                            ? ModuleSettings::CameraChoice::Virtual
                            : loaded.settings->camera;
    CameraService *cameraService = &deviceOrVirtual;
    if (choice == ModuleSettings::CameraChoice::Device)
        cameraService = &deviceCameras;
    else if (choice == ModuleSettings::CameraChoice::Virtual)
        cameraService = &virtualCameras;

    EKycOnboarding onboarding(*loaded.settings, store, hostChannel, {cameraService, nullptr, nullptr});
    QObject::connect(&onboarding, &EKycOnboarding::closeRequested, &app, &QGuiApplication::quit);
    QQmlEngine engine;
    auto *window = qobject_cast<QQuickWindow *>(onboarding.show(engine));
    if (!window) {
        std::cerr << "ekyc: the module's root view could not be loaded" << std::endl;
        return 1;
    }
    if (parser.isSet(QStringLiteral("time-to-first-frame"))) {
        FirstFrameTimer::printOnFirstFrame(*window);
        return app.exec();
    }

    if (!walks)
        return app.exec();

    if (cameraService != &virtualCameras) {
        std::cerr << "ekyc: the walk shows its footage to the virtual camera: run it with --camera=virtual"
                  << std::endl;
        return 2;
    }
    const QMap<QString, HeadlessWalk::Script> scripts{
        {QStringLiteral("whole"), HeadlessWalk::Script::Whole},
        {QStringLiteral("interrupted"), HeadlessWalk::Script::Interrupted},
        {QStringLiteral("resume"), HeadlessWalk::Script::Resume}};
    const QString script = parser.value(QStringLiteral("walk"));
    if (!scripts.contains(script)) {
        std::cerr << "ekyc: --walk takes whole, interrupted or resume, not " << script.toStdString() << std::endl;
        return 2;
    }
    HeadlessWalk walk(*window, OnboardingAccess::module(onboarding), QDir(parser.value(QStringLiteral("out"))),
                      showVirtualFootage(virtualCameras), scripts.value(script));
#ifdef EKYC_QML_PROFILING
    if (parser.isSet(QStringLiteral("profile-keystroke"))) {
        if (HeadlessWalk::endOf(scripts.value(script)) != Screen::Id::EKycStepFourPointTwo) {
            std::cerr << "ekyc: --profile-keystroke types on 4.2: run it with --walk=interrupted" << std::endl;
            return 2;
        }
        if (!QCoro::waitFor(walk.run()))
            return 1;
        return QCoro::waitFor(profileOneKeystroke(*window)) ? 0 : 1;
    }
#endif
    if (parser.isSet(QStringLiteral("memory-per-screen")))
        walk.setOnScreenPictured(printMemoryAt);
    return QCoro::waitFor(walk.run()) ? 0 : 1;
}
