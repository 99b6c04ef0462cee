// Writes the virtual camera's footage: the document pictures, the documents one after the other as a video, and
// the face videos of a portrait photograph, encoded by the virtual camera's own recorder.
//   ekyc-generate-footage FOLDER PORTRAIT

#include "document_pictures.h"
#include "face_pictures.h"

#include "virtual_camera/frame_layout.h"
#include "virtual_camera/mp4_recorder.h"

#include <QDir>
#include <QGuiApplication>

#include <QCoroTask>

#include <chrono>
#include <cstdio>
#include <functional>

namespace ekyc {

namespace {

constexpr int framesPerSecond = 30;

// Encodes frames drawn one by one into an MP4 file; nothing, and the reason on stderr, when it fails.
QCoro::Task<bool> record(const QString &file, int frames, std::function<QImage(int)> draw)
{
    try {
        const FrameLayout layout(face_pictures::frameSize, ChromaLayout::I420, 0);
        Mp4Recorder recorder(file, layout.size(), Mp4Recorder::Backlog::Wait);
        for (int i = 0; i < frames; ++i) {
            recorder.push(layout.frameOver(layout.bufferFromImage(draw(i))),
                          std::chrono::nanoseconds(std::int64_t(i) * 1'000'000'000 / framesPerSecond));
        }
        co_await recorder.finish();
        co_return true;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "ekyc-generate-footage: %s\n", error.what());
    }
    co_return false;
}

QCoro::Task<bool> generate(const QDir &folder, const QImage &portrait)
{
    using namespace document_pictures;
    const QList<QImage> documents{idCardFront(), idCardBack(), passport()};
    const QStringList names{QStringLiteral("front.png"), QStringLiteral("back.png"), QStringLiteral("passport.png")};
    for (int i = 0; i < documents.size(); ++i) {
        if (!documents[i].save(folder.filePath(names[i]))) {
            std::fprintf(stderr, "ekyc-generate-footage: cannot write %s\n", qPrintable(folder.filePath(names[i])));
            co_return false;
        }
    }
    // Three seconds of each, front, back, then the passport.
    constexpr int framesEach = 3 * framesPerSecond;
    if (!co_await record(folder.filePath(QStringLiteral("documents.mp4")), 3 * framesEach,
                         [&documents](int i) { return documents[i / framesEach]; }))
        co_return false;

    using face_pictures::Scene;
    const face_pictures::FacePictures people(portrait);
    const QList<std::pair<QString, Scene>> faces{{QStringLiteral("face_fill.mp4"), Scene::Fill},
                                                 {QStringLiteral("face_small.mp4"), Scene::Small},
                                                 {QStringLiteral("face_two.mp4"), Scene::Two},
                                                 {QStringLiteral("face_covered.mp4"), Scene::Covered},
                                                 {QStringLiteral("face_turning.mp4"), Scene::Turning}};
    constexpr int loopFrames = int(face_pictures::loopSeconds * framesPerSecond);
    for (const auto &[name, which] : faces) {
        const bool recorded = co_await record(folder.filePath(name), loopFrames, [which = which, &people](int i) {
            return people.scene(which, double(i) / framesPerSecond);
        });
        if (!recorded)
            co_return false;
    }
    co_return true;
}

} // namespace

} // namespace ekyc

using namespace ekyc;

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv); // text needs the font database
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: ekyc-generate-footage FOLDER PORTRAIT\n");
        return 2;
    }
    const QImage portrait(arguments[2]);
    if (portrait.isNull()) {
        std::fprintf(stderr, "ekyc-generate-footage: cannot read the portrait %s\n", qPrintable(arguments[2]));
        return 1;
    }
    const QDir folder(arguments[1]);
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "ekyc-generate-footage: cannot make %s\n", qPrintable(folder.path()));
        return 1;
    }
    return QCoro::waitFor(generate(folder, portrait)) ? 0 : 1;
}
