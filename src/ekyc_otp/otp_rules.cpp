#include "ekyc_otp/otp_rules.h"

#include "components/component_rules.h"

namespace ekyc {

namespace OtpRules {

int focusAfterChange(int box, const QString &content)
{
    if (content.size() == 1 && box < boxCount - 1)
        return box + 1;
    if (content.isEmpty() && box > 0)
        return box - 1;
    return -1;
}

QString explanation(const QString &leadCode, const QString &phoneT24)
{
    // The phone number comes from the service: never let it carry markup.
    const QString phone = phoneT24.toHtmlEscaped();
    const QString text =
        leadCode == u"LEAD-01"
            ? QStringLiteral("Mã OTP đã được gửi về số điện thoại ") + phone +
                  QStringLiteral(" Vui lòng nhập để tiếp tục")
            : QStringLiteral("Quý khách đã có thông tin đăng ký ở Sorvik với số điện thoại  <b>") + phone +
                  QStringLiteral(
                      "</b> vui lòng nhập mã xác thực OTP được gửi về số điện thoại này. Số điện thoại <b>") +
                  phone +
                  QStringLiteral("</b> sẽ được sử dụng để đăng ký các dịch vụ mà quý khách thực hiện trong giao dịch "
                                 "này. Nếu quý khách muốn sử dụng số điện thoại mới, vui lòng tới chi nhánh gần nhất "
                                 "để được hỗ trợ");
    // Rich text collapses runs of blanks unless told otherwise; the texts keep theirs.
    return QStringLiteral("<span style=\"white-space:pre-wrap\">") + text + QStringLiteral("</span>");
}

QColor resendColor(bool isResendEnabled)
{
    return isResendEnabled ? Palette::kAccent : QColor(0x6D, 0x76, 0x7E);
}

} // namespace OtpRules

} // namespace ekyc
