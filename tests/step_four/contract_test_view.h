#pragma once

#include "step_four/contract/contract_page.h"

#include <QVariantMap>

namespace ekyc {

// The contract screen's initial properties for the web view a test run is given
// (EKYC_TEST_CONTRACT_VIEW=webengine|webview, set by CTest), or none for the build's own.
inline QVariantMap contractTestView()
{
    const QString view = qEnvironmentVariable("EKYC_TEST_CONTRACT_VIEW");
    if (view.isEmpty())
        return {};
    const QString file =
        view == u"webview" ? QStringLiteral("EKycContractWebView") : QStringLiteral("EKycContractWebEngineView");
    return {{QStringLiteral("view"), QUrl(u"qrc:/EKyc/step_four/contract/"_qs + file + u".qml"_qs)}};
}

// The view this run shows the page with.
inline bool contractTestViewIsWebView()
{
    const QVariantMap view = contractTestView();
    return (view.isEmpty() ? ContractPage::builtView() : view.value(QStringLiteral("view")).toUrl())
        .toString()
        .endsWith(u"EKycContractWebView.qml");
}

} // namespace ekyc
