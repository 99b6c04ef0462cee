#include "step_four/step_four_rules.h"

#include "utils/money_text.h"

#include <QRegularExpression>

namespace ekyc {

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

namespace {

int indexOf(const QList<EKycDropDownButtonModel> &list, const QString &code)
{
    for (const EKycDropDownButtonModel &item : list) {
        if (item.value == code)
            return item.index;
    }
    return -1;
}

} // namespace

int purposeIndex(const QString &code)
{
    return indexOf(purposes(), code);
}

const QList<EKycDropDownButtonModel> &secretQuestions()
{
    static const QList<EKycDropDownButtonModel> list =
        makeDropDownItems({{QStringLiteral("Họ và tên mẹ chủ thẻ"), QStringLiteral("SQM")},
                           {QStringLiteral("Tên trường tiểu học của chủ thẻ"), QStringLiteral("SQS")}});
    return list;
}

int secretQuestionIndex(const QString &code)
{
    return indexOf(secretQuestions(), code);
}

const QList<EKycCheckedButtonModel> &genders()
{
    // The blanks after "Nam" are the design's: they widen the first caption.
    static const QList<EKycCheckedButtonModel> row = makeCheckedButtons(
        {{QStringLiteral("Nam   "), QStringLiteral("0")}, {QStringLiteral("Nữ"), QStringLiteral("1")}});
    return row;
}

const QList<EKycCheckedButtonModel> &usCitizenAnswers()
{
    static const QList<EKycCheckedButtonModel> row = makeCheckedButtons(
        {{QStringLiteral("Không"), QStringLiteral("false")}, {QStringLiteral("Có"), QStringLiteral("true")}});
    return row;
}

const QList<EKycCheckedButtonModel> &cardAnswers()
{
    static const QList<EKycCheckedButtonModel> row = makeCheckedButtons(
        {{QStringLiteral("Có"), QStringLiteral("true")}, {QStringLiteral("Không"), QStringLiteral("false")}});
    return row;
}

const QList<EKycCheckedButtonModel> &deliveryPlaces()
{
    static const QList<EKycCheckedButtonModel> row =
        makeCheckedButtons({{QStringLiteral("Tại địa chỉ hiện tại"), QStringLiteral("current_address")},
                            {QStringLiteral("Tại chi nhánh"), QStringLiteral("branch")}});
    return row;
}

QString accountNumberText(const QString &type, const QString &accountNumber)
{
    if (type == u"SPECIAL")
        return accountNumber;
    return QStringLiteral("Số tài khoản sẽ gửi về số\nđiện thoại bạn đăng ký");
}

QString openingFeeText(const QString &amount, const QString &currency)
{
    if (amount.isEmpty() || amount == u"0")
        return QStringLiteral("Miễn phí");
    return moneyText(amount, currency);
}

} // namespace StepFourRules

} // namespace ekyc
