#pragma once

#include <QString>

namespace ekyc {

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
inline const QString dropDownShown = QStringLiteral("EKycDropDownButton.shown");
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
// In place of the error box and the controls while the camera is refused (CameraRefused's parts).
inline const QString cameraRefused = QStringLiteral("capture.cameraRefused");
inline const QString button = QStringLiteral("capture.button");
inline const QString buttonImage = QStringLiteral("capture.buttonImage");
inline const QString busy = QStringLiteral("capture.busy");
// How far the picture's upload has come, inside the busy ring.
inline const QString uploadPercent = QStringLiteral("capture.uploadPercent");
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
// The capture control, its picture (ready or not) and its busy ring with the upload's percent.
inline const QString capture = QStringLiteral("liveness.capture");
inline const QString captureImage = QStringLiteral("liveness.captureImage");
inline const QString captureBusy = QStringLiteral("liveness.captureBusy");
inline const QString uploadPercent = QStringLiteral("liveness.uploadPercent");
inline const QString switchCamera = QStringLiteral("liveness.switchCamera");
inline const QString switchIcon = QStringLiteral("liveness.switchIcon");
// In place of the bubble and the controls while the camera is refused (CameraRefused's parts).
inline const QString cameraRefused = QStringLiteral("liveness.cameraRefused");
} // namespace Liveness

// Inside the refusal of either camera screen: why there is no picture, and the button that asks again.
namespace CameraRefused {
inline const QString message = QStringLiteral("EKycCameraRefused.message");
inline const QString askAgain = QStringLiteral("EKycCameraRefused.askAgain");
} // namespace CameraRefused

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

// The rows of check buttons and the card components of step four.
namespace StepFourKit {
inline QString checkedButton(int position)
{
    return QStringLiteral("EKycCheckedButtons.button%1").arg(position);
}
inline const QString checkedMark = QStringLiteral("EKycCheckedButton.mark");
inline const QString checkedCaption = QStringLiteral("EKycCheckedButton.caption");
inline const QString checkedBox = QStringLiteral("EKycCheckedButton.box");
inline const QString lineDot = QStringLiteral("EKycStepFourTitleContentWithDot.dot");
inline const QString lineTitle = QStringLiteral("EKycStepFourTitleContentWithDot.title");
inline const QString lineContent = QStringLiteral("EKycStepFourTitleContentWithDot.content");
inline const QString singleCardName = QStringLiteral("EKycSingleCard.name");
inline const QString singleCardPicture = QStringLiteral("EKycSingleCard.picture/EKycCardPicture.image");
inline QString singleCardSection(int n)
{
    return QStringLiteral("EKycSingleCard.section%1").arg(n);
}
inline QString card(int n)
{
    return QStringLiteral("EKycMultipleCards.card%1").arg(n);
}
inline const QString cardRadio = QStringLiteral("EKycMultipleCards.radio");
inline const QString cardName = QStringLiteral("EKycMultipleCards.name");
inline const QString virtualCardAnswers = QStringLiteral("openVirtualCard.answers");
inline const QString virtualCardError = QStringLiteral("openVirtualCard.error");
inline const QString secretQuestion = QStringLiteral("openVirtualCard.question");
inline const QString answer = QStringLiteral("openVirtualCard.answer");
inline const QString answerError = QStringLiteral("openVirtualCard.answerError");
inline QString packageLine(int n)
{
    return QStringLiteral("detailSorvikORLUNE.line%1").arg(n);
}
// What a form shows when its loads failed, and its retry button.
inline const QString loadFailedText = QStringLiteral("EKycLoadFailed.text");
inline const QString loadFailedRetry = QStringLiteral("EKycLoadFailed.retry");
} // namespace StepFourKit

namespace FourPointOne {
inline const QString screen = QStringLiteral("EKycStepFourPointOne");
inline const QString indicator = QStringLiteral("fourPointOne.indicator");
inline const QString heading = QStringLiteral("fourPointOne.heading");
inline const QString loadFailed = QStringLiteral("fourPointOne.loadFailed");
inline const QString gender = QStringLiteral("fourPointOne.gender");
inline const QString genderError = QStringLiteral("fourPointOne.genderError");
inline const QString usCitizen = QStringLiteral("fourPointOne.usCitizen");
// The permanent-address picker (or its loading stand-in) and the current-address one.
inline const QString permanent = QStringLiteral("fourPointOne.permanent");
inline const QString sameAddress = QStringLiteral("fourPointOne.sameAddress");
inline const QString sameAddressBox = QStringLiteral("fourPointOne.sameAddressBox");
inline const QString current = QStringLiteral("fourPointOne.current");
inline const QString uses = QStringLiteral("fourPointOne.uses");
inline const QString submit = QStringLiteral("fourPointOne.submit");
} // namespace FourPointOne

namespace FourPointTwo {
inline const QString screen = QStringLiteral("EKycStepFourPointTwo");
inline const QString back = QStringLiteral("fourPointTwo.back");
inline const QString title = QStringLiteral("fourPointTwo.title");
inline const QString loadFailed = QStringLiteral("fourPointTwo.loadFailed");
inline const QString accountNumber = QStringLiteral("fourPointTwo.accountNumber");
inline const QString fee = QStringLiteral("fourPointTwo.fee");
inline const QString detail = QStringLiteral("fourPointTwo.detail");
inline const QString detailPanel = QStringLiteral("fourPointTwo.detailPanel");
inline const QString userNameLine = QStringLiteral("fourPointTwo.userNameLine");
inline const QString userName = QStringLiteral("fourPointTwo.userName");
inline const QString email = QStringLiteral("fourPointTwo.email");
// The card section's title, over its question and the answers to it.
inline const QString cardTitle = QStringLiteral("fourPointTwo.cardTitle");
inline const QString openCard = QStringLiteral("fourPointTwo.openCard");
inline const QString openCardError = QStringLiteral("fourPointTwo.openCardError");
inline const QString nameInCard = QStringLiteral("fourPointTwo.nameInCard");
inline const QString cardArea = QStringLiteral("fourPointTwo.cardArea");
inline const QString cardsBusy = QStringLiteral("fourPointTwo.cardsBusy");
// What the card area says when no card can be shown: the list failed or offers none.
inline const QString cardsNote = QStringLiteral("fourPointTwo.cardsNote");
inline const QString singleCard = QStringLiteral("fourPointTwo.singleCard");
inline const QString multipleCards = QStringLiteral("fourPointTwo.multipleCards");
inline const QString virtualCard = QStringLiteral("fourPointTwo.virtualCard");
inline const QString delivery = QStringLiteral("fourPointTwo.delivery");
inline const QString receiveAt = QStringLiteral("fourPointTwo.receiveAt");
// The home-delivery picker (or its loading stand-in), the branch title and the branch picker.
inline const QString home = QStringLiteral("fourPointTwo.home");
inline const QString branchTitle = QStringLiteral("fourPointTwo.branchTitle");
inline const QString branch = QStringLiteral("fourPointTwo.branch");
inline const QString dao = QStringLiteral("fourPointTwo.dao");
inline const QString daoName = QStringLiteral("fourPointTwo.daoName");
inline const QString daoError = QStringLiteral("fourPointTwo.daoError");
inline const QString submit = QStringLiteral("fourPointTwo.submit");
} // namespace FourPointTwo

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

// The last screen: the new account's details and the two ways on.
namespace Success {
inline const QString screen = QStringLiteral("EKycSuccess");
inline const QString image = QStringLiteral("success.image");
inline const QString checkImage = QStringLiteral("success.checkImage");
inline const QString title = QStringLiteral("success.title");
inline const QString emailNote = QStringLiteral("success.emailNote");
inline const QString result = QStringLiteral("success.result");
// Inside a line of the result box.
inline const QString rowLabel = QStringLiteral("EKycLabelInfo.label");
inline const QString rowValue = QStringLiteral("EKycLabelInfo.value");
// A line of the result box by its SuccessRow name ("fullName", "fee", "separator1", ...).
inline QString row(const QString &name)
{
    return QStringLiteral("success.row.") + name;
}
// The paragraph that ends with the link to the guide page.
inline const QString note = QStringLiteral("success.note");
inline const QString login = QStringLiteral("success.login");
} // namespace Success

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

} // namespace ekyc
