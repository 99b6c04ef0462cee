#pragma once

#include <QString>

// The object names by which the offscreen walk and the screen tests find the controls of the
// screens, in one place. The QML files declare them; a renamed control is renamed here too.
// A path "owner/part" finds `part` inside `owner` (ScreenDriver).
namespace ScreenNames {

inline QString in(const QString &owner, const QString &part)
{
    return owner + u'/' + part;
}

// Parts of the form kit, named inside each component.
namespace Kit {
inline const QString actionButton = QStringLiteral("EKycButtonAction.button");
inline const QString actionCaption = QStringLiteral("EKycButtonAction.caption");
inline const QString actionBusy = QStringLiteral("EKycButtonAction.busy");
inline const QString secondaryButton = QStringLiteral("EKycButtonActionNoBg.button");
inline const QString secondaryCaption = QStringLiteral("EKycButtonActionNoBg.caption");
inline const QString editTextTitle = QStringLiteral("EKycEditText.title");
inline const QString editTextInput = QStringLiteral("EKycEditText.input");
inline const QString editTextError = QStringLiteral("EKycEditText.error");
inline const QString editTextSubTitle = QStringLiteral("EKycEditText.subTitle");
inline const QString phoneTitle = QStringLiteral("EKycEditTextPhoneNumber.title");
inline const QString phoneInput = QStringLiteral("EKycEditTextPhoneNumber.input");
inline const QString phoneError = QStringLiteral("EKycEditTextPhoneNumber.error");
inline const QString phoneCounter = QStringLiteral("EKycEditTextPhoneNumber.counter");
inline const QString dropDownBox = QStringLiteral("EKycDropDownButton.box");
inline QString dropDownEntry(int index)
{
    return QStringLiteral("EKycDropDownButton.entry%1").arg(index);
}
inline const QString radioMark = QStringLiteral("EKycRadio.mark");
inline const QString radioTitle = QStringLiteral("EKycRadio.title");
inline const QString indicatorBack = QStringLiteral("EKycStepIndicator.back");
inline const QString indicatorTitle = QStringLiteral("EKycStepIndicator.title");
inline QString indicatorCircle(int circle)
{
    return QStringLiteral("EKycStepIndicator.circle%1").arg(circle);
}
inline QString indicatorConnector(int circle)
{
    return QStringLiteral("EKycStepIndicator.connector%1").arg(circle);
}
} // namespace Kit

// The module's one alert dialog and its toasts.
namespace Alert {
inline const QString dialog = QStringLiteral("alert");
inline const QString title = QStringLiteral("alert.title");
inline QString paragraph(int index)
{
    return QStringLiteral("alert.paragraph.%1").arg(index);
}
inline QString button(int index)
{
    return QStringLiteral("alert.button.%1").arg(index);
}
} // namespace Alert

namespace Toast {
inline QString text(int index)
{
    return QStringLiteral("toast.%1/toast.text").arg(index);
}
} // namespace Toast

namespace StepOne {
inline const QString screen = QStringLiteral("EKycStepOne");
inline const QString indicator = QStringLiteral("stepOne.indicator");
inline const QString phoneNumber = QStringLiteral("stepOne.phoneNumber");
inline const QString idNumber = QStringLiteral("stepOne.idNumber");
inline const QString submit = QStringLiteral("stepOne.submit");
} // namespace StepOne

namespace Otp {
inline const QString screen = QStringLiteral("EKycOtp");
inline const QString explanation = QStringLiteral("otp.explanation");
inline const QString boxes = QStringLiteral("otp.boxes");
inline const QString countdown = QStringLiteral("otp.countdown");
inline const QString resend = QStringLiteral("otp.resend");
inline const QString resendCaption = QStringLiteral("otp.resend.caption");
inline const QString back = QStringLiteral("otp.back");
inline const QString confirm = QStringLiteral("otp.confirm");
// The input of digit box `number`, 1 to 6.
inline QString box(int number)
{
    return QStringLiteral("otp.boxes/EKycOTPEditTexts._txt%1/EKycOTPEditText.input").arg(number);
}
} // namespace Otp

namespace StepTwo {
inline const QString screen = QStringLiteral("EKycStepTwo");
inline const QString indicator = QStringLiteral("stepTwo.indicator");
inline const QString feeDetail = QStringLiteral("stepTwo.feeDetail");
inline const QString phoneWay = QStringLiteral("stepTwo.phoneWay");
inline const QString phoneNumber = QStringLiteral("stepTwo.phoneNumber");
inline const QString tailWay = QStringLiteral("stepTwo.tailWay");
inline const QString tailNumber = QStringLiteral("stepTwo.tailNumber");
inline const QString range = QStringLiteral("stepTwo.range");
inline const QString rangeChoice = QStringLiteral("stepTwo.rangeChoice");
inline const QString submit = QStringLiteral("stepTwo.submit");
inline const QString groups = QStringLiteral("stepTwo.groups");
inline const QString accounts = QStringLiteral("stepTwo.accounts");
inline const QString decline = QStringLiteral("stepTwo.decline");
inline const QString declineBusy = QStringLiteral("stepTwo.declineBusy");
// The length group button with `id`, and its two looks.
inline QString group(int id)
{
    return QStringLiteral("stepTwo.groups/EKycStepTwoSelectButtons.group%1").arg(id);
}
// The arrows at the row's edges, shown while groups lie beyond them.
inline const QString moreGroups = QStringLiteral("stepTwo.groups/EKycStepTwoSelectButtons.more");
inline const QString lessGroups = QStringLiteral("stepTwo.groups/EKycStepTwoSelectButtons.less");
inline const QString chosenGroup = QStringLiteral("EKycStepTwoSelectButtonAction.button");
inline const QString otherGroup = QStringLiteral("EKycStepTwoSelectButtonActionNoBg.button");
// Row `n` (from 0, in table order) of the account table; its parts below.
inline QString accountRow(int n)
{
    return QStringLiteral("stepTwo.accounts/EKycAccountList.row%1").arg(n);
}
inline const QString accountNumber = QStringLiteral("EKycAccountList.number");
inline const QString accountFee = QStringLiteral("EKycAccountList.fee");
inline const QString accountFeeOrigional = QStringLiteral("EKycAccountList.feeOrigional");
inline const QString accountSelect = QStringLiteral("EKycAccountList.select");
inline const QString selectButton = QStringLiteral("EKycAccountListButton.button");
inline const QString selectBusy = QStringLiteral("EKycAccountListButton.busy");
} // namespace StepTwo

namespace StepThree {
inline const QString screen = QStringLiteral("EKycStepThree");
inline const QString indicator = QStringLiteral("stepThree.indicator");
inline const QString illustration = QStringLiteral("stepThree.illustration");
inline const QString intro = QStringLiteral("stepThree.intro");
// The bordered box of the customer's obligations, which scrolls inside; its paragraphs from 0.
inline const QString terms = QStringLiteral("stepThree.terms");
inline QString termsParagraph(int n)
{
    return QStringLiteral("stepThree.terms.paragraph%1").arg(n);
}
// The paragraph that ends with the link to the general terms document.
inline const QString termsLinkParagraph = termsParagraph(2);
inline const QString prompt = QStringLiteral("stepThree.prompt");
inline const QString start = QStringLiteral("stepThree.start");
} // namespace StepThree

// Both document capture screens (front and back) draw these.
namespace Capture {
inline const QString preview = QStringLiteral("capture.preview");
inline const QString back = QStringLiteral("capture.back");
inline const QString title = QStringLiteral("capture.title");
inline const QString instruction = QStringLiteral("capture.instruction");
inline const QString window = QStringLiteral("capture.window");
inline const QString outline = QStringLiteral("capture.outline");
inline const QString heldImage = QStringLiteral("capture.heldImage");
inline const QString errorBox = QStringLiteral("capture.errorBox");
inline const QString errorText = QStringLiteral("capture.errorText");
inline const QString button = QStringLiteral("capture.button");
inline const QString buttonImage = QStringLiteral("capture.buttonImage");
inline const QString busy = QStringLiteral("capture.busy");
inline const QString switchCamera = QStringLiteral("capture.switch");
} // namespace Capture

// Both document review screens.
namespace Review {
inline const QString title = QStringLiteral("review.title");
inline const QString image = QStringLiteral("review.image");
inline const QString card = QStringLiteral("review.card");
inline const QString note = QStringLiteral("review.note");
inline const QString retake = QStringLiteral("review.retake");
inline const QString proceed = QStringLiteral("review.proceed");
// The rows: the front's, then the back's.
inline const QString name = QStringLiteral("review.name");
inline const QString pid = QStringLiteral("review.pid");
inline const QString dob = QStringLiteral("review.dob");
inline const QString issueDate = QStringLiteral("review.issueDate");
inline const QString doe = QStringLiteral("review.doe");
inline const QString issueLoc = QStringLiteral("review.issueLoc");
} // namespace Review

namespace FeeModal {
inline const QString close = QStringLiteral("FeeDetailModal.close");
inline const QString closeIcon = QStringLiteral("FeeDetailModal.closeIcon");
inline const QString table = QStringLiteral("FeeDetailModal.table");
// Row `n` (from 0) of the schedule; its parts below.
inline QString row(int n)
{
    return QStringLiteral("FeeDetailModal.row%1").arg(n);
}
inline const QString package = QStringLiteral("FeeDetailModal.package");
inline const QString fee = QStringLiteral("FeeDetailModal.fee");
inline const QString feeOrigional = QStringLiteral("FeeDetailModal.feeOrigional");
inline const QString example = QStringLiteral("FeeDetailModal.example");
} // namespace FeeModal

namespace LivenessInstruction {
inline const QString screen = QStringLiteral("EKycStepThreeLivenessInstruction");
inline const QString indicator = QStringLiteral("livenessInstruction.indicator");
inline const QString title = QStringLiteral("livenessInstruction.title");
inline const QString animation = QStringLiteral("livenessInstruction.animation");
inline const QString lead = QStringLiteral("livenessInstruction.lead");
inline const QString rules = QStringLiteral("livenessInstruction.rules");
inline const QString hint = QStringLiteral("livenessInstruction.hint");
inline const QString start = QStringLiteral("livenessInstruction.start");
} // namespace LivenessInstruction

namespace Liveness {
inline const QString screen = QStringLiteral("EKycStepThreeLiveness");
inline const QString preview = QStringLiteral("liveness.preview");
inline const QString mask = QStringLiteral("liveness.mask");
inline const QString close = QStringLiteral("liveness.close");
inline const QString closeIcon = QStringLiteral("liveness.closeIcon");
inline const QString bubble = QStringLiteral("liveness.bubble");
inline const QString avatar = QStringLiteral("liveness.avatar");
inline const QString message = QStringLiteral("liveness.message");
inline const QString countdown = QStringLiteral("liveness.countdown");
// The capture control, its picture (ready or not) and its busy ring (the upload).
inline const QString capture = QStringLiteral("liveness.capture");
inline const QString captureImage = QStringLiteral("liveness.captureImage");
inline const QString captureBusy = QStringLiteral("liveness.captureBusy");
inline const QString switchCamera = QStringLiteral("liveness.switchCamera");
inline const QString switchIcon = QStringLiteral("liveness.switchIcon");
} // namespace Liveness

// The address and branch pickers of step four, their loading stand-in, and the search page
// their boxes open.
namespace Pickers {
// The name a box shows, inside each box below.
inline const QString shownName = QStringLiteral("EKycPlaceBox.name");
inline const QString addressCity = QStringLiteral("chooseAddress.city");
inline const QString addressDistrict = QStringLiteral("chooseAddress.district");
inline const QString addressWard = QStringLiteral("chooseAddress.ward");
inline const QString addressCityError = QStringLiteral("chooseAddress.cityError");
inline const QString addressDistrictError = QStringLiteral("chooseAddress.districtError");
inline const QString addressWardError = QStringLiteral("chooseAddress.wardError");
inline const QString addressDetail = QStringLiteral("chooseAddress.address");
inline const QString addressDetailError = QStringLiteral("chooseAddress.addressError");
inline const QString branchCity = QStringLiteral("chooseBranch.city");
inline const QString branchDistrict = QStringLiteral("chooseBranch.district");
inline const QString branchBox = QStringLiteral("chooseBranch.branch");
inline const QString branchError = QStringLiteral("chooseBranch.branchError");
inline const QString branchAddressBlock = QStringLiteral("chooseBranch.addressBlock");
inline const QString branchAddress = QStringLiteral("chooseBranch.address");
inline const QString loadingCity = QStringLiteral("chooseAddressLoading.city");
inline const QString loadingDistrict = QStringLiteral("chooseAddressLoading.district");
inline const QString loadingWard = QStringLiteral("chooseAddressLoading.ward");
inline const QString loadingAddress = QStringLiteral("chooseAddressLoading.address");
} // namespace Pickers

namespace SearchableList {
inline const QString screen = QStringLiteral("EKycSearchableList");
inline const QString back = QStringLiteral("searchableList.back");
inline const QString backText = QStringLiteral("searchableList.backText");
inline const QString search = QStringLiteral("searchableList.search");
inline const QString list = QStringLiteral("searchableList.list");
// The shown entry at `row` (from 0, after filtering).
inline QString entry(int row)
{
    return QStringLiteral("searchableList.entry%1").arg(row);
}
} // namespace SearchableList

// The declaration before the final OTP. Its paragraphs with links name each link by its target:
// "paymentAccount", "debitCard", "eBanking" (in terms) and "contract" (in contract).
namespace Confirm {
inline const QString screen = QStringLiteral("EKycStepFourConfirm");
inline const QString card = QStringLiteral("confirm.card");
inline const QString title = QStringLiteral("confirm.title");
inline const QString separator = QStringLiteral("confirm.separator");
inline const QString lead = QStringLiteral("confirm.lead");
inline const QString soleOwner = QStringLiteral("confirm.soleOwner");
inline const QString terms = QStringLiteral("confirm.terms");
inline const QString contract = QStringLiteral("confirm.contract");
inline const QString confirm = QStringLiteral("confirm.confirm");
inline const QString cancel = QStringLiteral("confirm.cancel");
} // namespace Confirm

namespace Contract {
inline const QString screen = QStringLiteral("EKycContract");
inline const QString background = QStringLiteral("contract.background");
inline const QString title = QStringLiteral("contract.title");
inline const QString box = QStringLiteral("contract.box");
// The web view inside the box; present only while there is a page to show.
inline const QString webView = QStringLiteral("contract.webView");
inline const QString agree = QStringLiteral("contract.agree");
} // namespace Contract

} // namespace ScreenNames
