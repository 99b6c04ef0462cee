#include "step_three/ekyc_step_three_notifier.h"

#include "apis/api_error.h"
#include "apis/api_helper.h"
#include "apis/failure_reporter.h"
#include "apis/step_three_uploads.h"
#include "foundation/link_opener.h"
#include "foundation/logging.h"
#include "helpers/toast_helper.h"
#include "identity_checks/utils/jpeg_writer.h"
#include "shell/navigator.h"
#include "shell/routes.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace ekyc {

namespace {

const QString frontFileName = QStringLiteral("front.jpg");
const QString backFileName = QStringLiteral("back.jpg");

// The picture as the service reads it: JPEG at full quality. Empty when it cannot be encoded.
QByteArray jpegOf(const QImage &image)
{
    return encodeJpeg(image, 100);
}

// One picture on its way to the service under its fixed name: written whole or not at all (an
// earlier one is replaced only by a complete new one, on disk before the upload reads it), and
// removed again when the upload is over, whatever its outcome.
class PictureFile {
public:
    PictureFile(const QString &folder, const QString &name, const QByteArray &jpeg)
    {
        if (folder.isEmpty()) {
            m_problem = QStringLiteral("the module has no private folder");
            return;
        }
        if (jpeg.isEmpty()) {
            m_problem = QStringLiteral("the picture cannot be encoded as JPEG");
            return;
        }
        const QString path = QDir(folder).filePath(name);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size() || !file.commit()) {
            m_problem = QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString());
            return;
        }
        m_path = path;
    }
    ~PictureFile()
    {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    PictureFile(const PictureFile &) = delete;
    PictureFile &operator=(const PictureFile &) = delete;

    // Empty when it was not written; problem() says why.
    QString path() const { return m_path; }
    QString problem() const { return m_problem; }

private:
    QString m_path;
    QString m_problem;
};

template <typename Answer> using Upload = QCoro::Task<Answer> (*)(ApiHelper &, QString, UploadProgress);

// Writes the picture and uploads it. Nothing when no answer came that could be judged: the
// customer has then been told by the generic error toast.
template <typename Answer>
QCoro::Task<std::optional<Answer>> sendPicture(ApiHelper &api, ToastHelper &toasts, QString folder, QString fileName,
                                               QImage image, Upload<Answer> upload, UploadProgress progress)
{
    // The transport reads the whole file before the upload first waits, so a second upload of
    // the same side may replace (and its end remove) the file without touching this one's bytes.
    const PictureFile file(folder, fileName, jpegOf(image));
    if (file.path().isEmpty()) {
        qCWarning(lcStepThree) << "the picture is not sent:" << file.problem();
        toasts.showError(FailureReporter::genericMessage);
        co_return std::nullopt;
    }
    try {
        Answer answer = co_await upload(api, file.path(), std::move(progress));
        co_return answer;
    } catch (const ApiError &error) {
        // No connection, or a page that is not the service's answer; the transport has told
        // the customer.
        qCDebug(lcStepThree) << "the upload of" << fileName << "failed:" << error.message();
    }
    co_return std::nullopt;
}

} // namespace

EKycStepThreeNotifier::EKycStepThreeNotifier(Dependencies dependencies, QObject *parent)
    : ChangeNotifier(parent), m_deps(std::move(dependencies))
{
}

void EKycStepThreeNotifier::setCaptureFrontCameraErrorMessage(const QString &message)
{
    setErrorMessage(m_front, message);
}

void EKycStepThreeNotifier::setIsCaptureFrontCameraError(bool isError)
{
    setIsError(m_front, isError);
}

void EKycStepThreeNotifier::setCaptureBackCameraErrorMessage(const QString &message)
{
    setErrorMessage(m_back, message);
}

void EKycStepThreeNotifier::setIsCaptureBackCameraError(bool isError)
{
    setIsError(m_back, isError);
}

void EKycStepThreeNotifier::setIsLoading(bool isLoading)
{
    m_isLoading = isLoading;
    notifyListeners();
}

void EKycStepThreeNotifier::setCapturedFrontImage(const QImage &image)
{
    hold(m_front, image);
}

void EKycStepThreeNotifier::clearCapturedFrontImage()
{
    release(m_front);
}

void EKycStepThreeNotifier::setCapturedBackImage(const QImage &image)
{
    hold(m_back, image);
}

void EKycStepThreeNotifier::clearCapturedBackImage()
{
    release(m_back);
}

void EKycStepThreeNotifier::notifyFrameTaken()
{
    notifyListeners();
}

QCoro::Task<> EKycStepThreeNotifier::uploadImageFront(QImage image)
{
    const quint64 upload = beginUpload(m_front, image);
    const std::optional<CaptureFrontResponseModel> answer =
        co_await sendPicture<CaptureFrontResponseModel>(m_deps.api, m_deps.toasts, m_deps.privateFolder, frontFileName,
                                                        image, &uploadDocumentFront, progressOf(m_front, upload));
    if (upload == m_front.uploads) {
        if (answer)
            m_captureFrontResponseModel = *answer;
        const bool isRefused = !answer || answer->isRefused();
        showOutcome(m_front, isRefused, answer ? answer->message : FailureReporter::genericMessage);
        if (!isRefused)
            m_deps.navigator.open(
                Routes::frontCameraReview(image, answer->data.name, answer->data.pid, answer->data.dob));
    }
    endUpload();
}

QCoro::Task<> EKycStepThreeNotifier::uploadImageBack(QImage image)
{
    const quint64 upload = beginUpload(m_back, image);
    const std::optional<CaptureBackResponseModel> answer =
        co_await sendPicture<CaptureBackResponseModel>(m_deps.api, m_deps.toasts, m_deps.privateFolder, backFileName,
                                                       image, &uploadDocumentBack, progressOf(m_back, upload));
    if (upload == m_back.uploads) {
        const bool isRefused = !answer || answer->isRefused();
        showOutcome(m_back, isRefused, answer ? answer->message : FailureReporter::genericMessage);
        if (!isRefused) {
            const QString doe = m_captureFrontResponseModel ? m_captureFrontResponseModel->data.doe : QString();
            m_deps.navigator.open(
                Routes::backCameraReview(image, answer->data.issueDate, doe, answer->data.issueLoc, answer->data.type));
        }
    }
    endUpload();
}

void EKycStepThreeNotifier::startCapture()
{
    m_deps.navigator.open(Routes::screen(Screen::Id::EKycStepThreeFrontCamera));
}

void EKycStepThreeNotifier::openGeneralTerms()
{
    if (m_deps.links.canLaunch(m_deps.generalTermsUrl))
        m_deps.links.launch(m_deps.generalTermsUrl);
    else
        m_deps.toasts.show(QStringLiteral("Lỗi không tìm thấy trang web"));
}

void EKycStepThreeNotifier::hold(Side &side, const QImage &image)
{
    side.image = image;
    side.isCaptured = true;
    notifyListeners();
}

void EKycStepThreeNotifier::release(Side &side)
{
    side.image = QImage();
    side.isCaptured = false;
    notifyListeners();
}

void EKycStepThreeNotifier::setErrorMessage(Side &side, const QString &message)
{
    side.errorMessage = message;
    notifyListeners();
}

void EKycStepThreeNotifier::setIsError(Side &side, bool isError)
{
    side.isError = isError;
    notifyListeners();
}

quint64 EKycStepThreeNotifier::beginUpload(Side &side, const QImage &image)
{
    ++m_runningUploads;
    m_uploadPercent = 0;
    setIsLoading(true);
    Q_EMIT uploadPercentChanged();
    hold(side, image);
    return ++side.uploads;
}

void EKycStepThreeNotifier::showOutcome(Side &side, bool isRefused, const QString &message)
{
    release(side);
    setErrorMessage(side, isRefused ? message : QString());
    setIsError(side, isRefused);
}

UploadProgress EKycStepThreeNotifier::progressOf(const Side &side, quint64 upload)
{
    return {this, [this, &side, upload](int percent) {
                if (upload != side.uploads)
                    return;
                m_uploadPercent = percent;
                Q_EMIT uploadPercentChanged();
            }};
}

void EKycStepThreeNotifier::endUpload()
{
    // The busy ring stays while a second press's upload still runs.
    if (--m_runningUploads == 0)
        setIsLoading(false);
}

} // namespace ekyc
