import QtQuick
import QtWebEngine
import EKyc
import EKyc.ContractGuard

// The contract page in Qt WebEngine (Chromium): the desktop's web view.
WebEngineView {
    id: view

    required property EKycContractPage page

    objectName: "contract.webView"
    url: view.page.contractUrl
    // Nothing of the session stays on disk: the address is in the history and the cache.
    profile: WebEngineProfile {
        id: profile

        offTheRecord: true
        httpCacheType: WebEngineProfile.MemoryHttpCache
    }
    settings.javascriptEnabled: true
    settings.playbackRequiresUserGesture: true

    // Whatever the page asks of another origin, the engine refuses before it leaves.
    EKycContractRequestGuard {
        id: requestGuard

        page: view.page
        profile: profile
    }

    onNavigationRequested: request => {
        if (view.page.isOwnOrigin(request.url))
            return;
        request.action = WebEngineNavigationRequest.IgnoreRequest;
        if (request.isMainFrame && request.navigationType === WebEngineNavigationRequest.LinkClickedNavigation)
            view.page.openOutside(request.url);
    }
    onCertificateError: error => requestGuard.answerCertificateError(error)
    // No pop-up opens inside; a link meant for a new window leaves like any other.
    onNewWindowRequested: request => {
        if (request.userInitiated)
            view.page.openOutside(request.requestedUrl);
    }
    // Handled here, the engine writes none of its own lines, which name the page's address.
    onJavaScriptConsoleMessage: (level, message, lineNumber, sourceID) => view.page.logConsoleMessage(level, message,
                                                                                                      lineNumber,
                                                                                                      sourceID)
    onLoadingChanged: loadingInfo => {
        if (loadingInfo.status === WebEngineView.LoadFailedStatus)
            view.page.logLoadFailure(loadingInfo.url, loadingInfo.errorString, loadingInfo.errorCode);
    }
}
