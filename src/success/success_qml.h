#pragma once

#include "apis/models/response/finish_response_model.h"
#include "success/success_links.h"
#include "success/success_rows.h"

#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ekyc {

struct SuccessRowForeign {
    Q_GADGET
    QML_FOREIGN(ekyc::SuccessRow)
    QML_VALUE_TYPE(successRow)
};

// What the success screen shows and does, for the finish answer it was opened with. The links
// take the module's base URL and app download link when the screen is built.
class EKycSuccessPage : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_NAMED_ELEMENT(EKycSuccessPage)
    // The FinishResponseModel of the confirmed final OTP.
    Q_PROPERTY(QVariant finishResponse READ finishResponse WRITE setFinishResponse NOTIFY changed)
    // SuccessRow values: the result box, in screen order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    using QObject::QObject;

    QVariant finishResponse() const { return QVariant::fromValue(m_finishResponse); }
    void setFinishResponse(const QVariant &finishResponse);
    QVariantList rows() const;

    void classBegin() override {}
    void componentComplete() override;

    Q_INVOKABLE void openTutorial();
    Q_INVOKABLE void openAppDownload();

Q_SIGNALS:
    void changed();

private:
    FinishResponseModel m_finishResponse;
    std::optional<SuccessLinks> m_links;
};

} // namespace ekyc
