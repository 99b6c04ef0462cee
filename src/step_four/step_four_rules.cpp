#include "step_four/step_four_rules.h"

#include <QRegularExpression>

namespace StepFourRules {

QString userNameError(const QString &userName)
{
    // The whole text must match: a "$" would also let a trailing newline through.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-zA-Z0-9@_.-]{6,50}")));
    if (userName.isEmpty())
        return QStringLiteral("Vui lòng nhập tên đăng nhập");
    if (userName.size() < 6 || !pattern.match(userName).hasMatch())
        return QStringLiteral("Vui lòng nhập đúng định dạng và từ 6 đến 50 ký tự");
    return {};
}

bool isEmailValid(const QString &email)
{
    // Anchored at the start only, as the service's clients have always checked it: what follows
    // a matching prefix is not looked at.
    static const QRegularExpression pattern(
        QStringLiteral("^[a-zA-Z0-9.a-zA-Z0-9.!#$%&'*+-/=?^_`{|}~]+@[a-zA-Z0-9]+\\.[a-zA-Z]+"));
    return pattern.match(email).hasMatch();
}

QString emailError(const QString &email)
{
    if (email.isEmpty())
        return QStringLiteral("Vui lòng nhập địa chỉ email");
    if (!isEmailValid(email))
        return QStringLiteral("Địa chỉ email không hợp lệ");
    return {};
}

const QList<EKycDropDownButtonModel> &purposes()
{
    // The separator before "quốc tế" is a tab: the service's own text.
    static const QList<EKycDropDownButtonModel> list = makeDropDownItems(
        {{QStringLiteral("Các mục đích khác phục vụ đời sống"), QStringLiteral("OTHER")},
         {QStringLiteral("Nhận lương"), QStringLiteral("SALARY")},
         {QStringLiteral("Thanh toán, chuyển tiền, kinh doanh trong nước"), QStringLiteral("NATIONAL_PAYMENT")},
         {QStringLiteral("Thanh toán, chuyển tiền, kinh doanh\tquốc tế"), QStringLiteral("INTERNATIONAL_PAYMENT")},
         {QStringLiteral("Quản lý dòng tiền"), QStringLiteral("CASH_FLOW")}});
    return list;
}

int purposeIndex(const QString &code)
{
    const QList<EKycDropDownButtonModel> &list = purposes();
    for (const EKycDropDownButtonModel &purpose : list) {
        if (purpose.value == code)
            return purpose.index;
    }
    return -1;
}

} // namespace StepFourRules
