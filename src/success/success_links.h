#pragma once

#include <QString>
#include <QUrl>

namespace ekyc {

class LinkOpener;
class ToastHelper;

// The two ways on from the success screen: the service's guide page and the bank's app.
class SuccessLinks {
public:
    struct Dependencies {
        LinkOpener &links;
        ToastHelper &toasts;
        // The onboarding service's base URL, ending with "/".
        QString baseUrl;
        QUrl appDownloadUrl;
    };

    explicit SuccessLinks(Dependencies dependencies);

    // The guide address: the base URL followed by "tutorial".
    QUrl tutorialUrl() const;

    // " Xem hướng dẫn": opens the guide page; tells the customer when the system cannot open it.
    void openTutorial();
    // "Đăng nhập Sorvik ORLUNE": opens the app download link; tells the customer when the system
    // cannot open it.
    void openAppDownload();

private:
    Dependencies m_deps;
};

} // namespace ekyc
