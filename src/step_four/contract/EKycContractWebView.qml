import QtQuick
import QtWebView
import EKyc

// The contract page in Qt WebView: the platform's own web view on phones (WebEngine underneath on
// Linux). Its API reports only the loads of the page itself, so only those are held to the
// service's origin (docs/contract.md says what that leaves open).
WebView {
    id: view

    required property EKycContractPage page

    objectName: "contract.webView"
    url: view.page.contractUrl

    Component.onCompleted: view.page.silenceEngineConsole()

    onLoadingChanged: loadRequest => {
        if (view.page.isAbandoned)
            return;
        const elsewhere = !view.page.isOwnOrigin(loadRequest.url);
        if (loadRequest.status === WebView.LoadStartedStatus) {
            if (elsewhere) {
                view.stop();
                view.page.refuseLoad(loadRequest.url);
            }
        } else if (elsewhere) {
            // The stop came too late and the view is elsewhere: it shows the contract again, or,
            // for a page that leaves once more, nothing.
            if (view.page.showAgain())
                view.url = view.page.contractUrl;
            else
                view.loadHtml("");
        } else if (loadRequest.status === WebView.LoadFailedStatus) {
            view.page.logLoadFailure(loadRequest.url, loadRequest.errorString, 0);
        }
    }
}
