#include "apis/step_four_api.h"
#include "apis/step_one_api.h"
#include "apis/step_three_uploads.h"
#include "apis/step_two_api.h"
#include "support/api_test_support.h"

#include "sandbox.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sstream>

using namespace ekyc;

namespace {
// Given to the sandbox as its fixed code, so the tests can confirm both the phone and the final
// step without receiving a message.
const QString fixedOtp = QStringLiteral("246813");
// Left out of the trusted list in the fixture, so registering it gives a session that still has to
// be confirmed.
const QString otpPhone = QStringLiteral("0912000301");
const QString otpPid = QStringLiteral("079201000301");
// Configured as trusted below, so register hands out the token at once: the flow's one way to a
// token that does not pass the OTP confirmation, which this sandbox does not serve yet.
const QString trustedPhone = QStringLiteral("0912000302");
// Used three times: to register, to search for an account ending in its last four digits ("0302"),
// and as the number the front upload must answer with.
const QString trustedPid = QStringLiteral("079201000302");

// The answer of a call that must succeed; the error is logged when it does not.
template <typename T> std::optional<T> answerOf(QCoro::Task<T> task)
{
    TaskOutcome<T> outcome = outcomeOf(std::move(task));
    if (!outcome.value)
        qWarning("the call failed: %s", qPrintable(outcome.error));
    // A failed call gives an empty optional, so callers check it before dereferencing. The move is
    // spelled out because returning a member of a local would otherwise copy it.
    return std::move(outcome.value);
}

// A picture the sandbox takes for an identity document: a real baseline JPEG.
bool writeDocumentPicture(const QString &path)
{
    QImage image(640, 400, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // The gradient stays within the range of a colour byte: at the far corner (639, 399) red
        // is 242 - 79 = 163 and green 238 - 49 = 189.
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(0xF2 - x / 8, 0xEE - y / 8, 0xE4));
    }
    return image.save(path, "JPEG", 90);
}

// The smallest file the sandbox takes for a video: an MP4 whose boxes tile it, "ftyp" first,
// then "moov" and "mdat".
bool writeLivenessVideo(const QString &path)
{
    // Builds one MP4 box: a length, a four-character type and the payload. The length counts its
    // own four bytes and the four of the type, hence the 8. Boxes nest by passing one as the
    // payload of another.
    const auto box = [](const QByteArray &type, const QByteArray &payload) {
        const quint32 size = quint32(payload.size() + 8);
        QByteArray out;
        // Highest byte first, as MP4 requires. The 16 bytes of brands make a box of 24, written as
        // 00 00 00 18.
        for (int shift = 24; shift >= 0; shift -= 8)
            out.append(char((size >> shift) & 0xFF));
        return out + type + payload;
    };
    // The length 4 is passed explicitly because the literal starts with a zero byte; without it
    // the array would end up empty and the brands after it would shift.
    const QByteArray brands = QByteArrayLiteral("isom") + QByteArray("\0\0\x02\0", 4) + QByteArrayLiteral("isomiso2");
    // The sizes add up to the file exactly: 24 for "ftyp", 116 for "moov" (8 around an "mvhd" of
    // 108) and 32776 for "mdat", 32916 bytes in all.
    const QByteArray video =
        box("ftyp", brands) + box("moov", box("mvhd", QByteArray(100, '\0'))) + box("mdat", QByteArray(32 * 1024, 'x'));
    QFile file(path);
    // A short or failed write counts as failure too. The file closes on return, before the caller
    // uploads it.
    return file.open(QIODevice::WriteOnly) && file.write(video) == video.size();
}

// The first district of the list that has a branch, with that branch.
struct BranchPlace {
    // The three pointers borrow from the list that was searched and are either all set or all
    // null.
    const ProvinceInfos *province = nullptr;
    const DistrictsInfos *district = nullptr;
    const BranchInfos *branch = nullptr;
};

// The result points into `provinces`, so the caller must keep that list alive and unchanged while
// using it; a temporary list would leave the pointers dangling.
BranchPlace firstBranch(const QList<ProvinceInfos> &provinces)
{
    for (const ProvinceInfos &province : provinces) {
        for (const DistrictsInfos &district : province.districtsInfos) {
            if (!district.branchInfos.isEmpty())
                return {&province, &district, &district.branchInfos.first()};
        }
    }
    return {};
}
} // namespace

// A sandbox of its own for each test, and the module's transport pointed at it.
struct FlowFixture : ApiFixture {
    // The API members below are already built when this body runs, while the base URL is filled in
    // here, once the service has started.
    FlowFixture()
    {
        sandbox::SandboxConfig config;
        config.databasePath = dir.filePath("sandbox.db").toStdString();
        config.fixedOtp = fixedOtp.toStdString();
        config.testData.trusted = {{trustedPhone.toStdString(), trustedPid.toStdString()}};
        config.threads = 8;
        config.logSink = [this](const std::string &line) { sandboxLog << line << '\n'; };
        service = std::make_unique<sandbox::Sandbox>(config);
        service->start();
        settings.baseUrl = QString::fromStdString(service->baseUrl());
        settings.platform = Platform::Android;
        store.write("DEVICE_TYPE", "Pixel 7");
    }
    // The sandbox waits for open connections when it stops; the client's kept-alive ones would
    // hold it for their whole idle time.
    ~FlowFixture() { network.clearConnectionCache(); }

    QTemporaryDir dir;
    std::ostringstream sandboxLog;
    std::unique_ptr<sandbox::Sandbox> service;
    StepOneApi stepOne{api, settings};
    StepTwoApi stepTwo{api};
    StepFourApi stepFour{api};
};

// A failed QVERIFY or QCOMPARE returns from the slot at once, which is what protects the
// dereferences that follow each check.
class OnboardingFlowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The confirmation repeats the phone and identity number and adds the session from the
    // registration answer, so a registration without a session stops the test before the code is
    // sent.
    void phoneIsVerifiedByOtp()
    {
        FlowFixture f;
        const auto registered = answerOf(f.stepOne.stepOneSubmit(otpPhone, otpPid));
        QVERIFY(registered);
        QCOMPARE(registered->status, "SUCCESS");
        QCOMPARE(registered->code, "LEAD-01");
        QVERIFY(!registered->data.sessionToConfirmed.isEmpty());

        const auto confirmed =
            answerOf(f.stepOne.stepOneConfirmOtp(otpPhone, otpPid, registered->data.sessionToConfirmed, fixedOtp));
        QVERIFY(confirmed);
        QCOMPARE(confirmed->status, "SUCCESS");
        QVERIFY(!confirmed->data.jwt.isEmpty());
        QCOMPARE(confirmed->data.lastStep, "1");
    }

    // Each step checks its answer before the next one uses it, and later steps read back what
    // earlier ones saved. A failure late in the flow can therefore come from an earlier step.
    void onboardingFromRegisterToFinalConfirmation()
    {
        FlowFixture f;
        const QTemporaryDir files;

        // Step one: the token stored where every later request reads it.
        const auto registered = answerOf(f.stepOne.stepOneSubmit(trustedPhone, trustedPid));
        QVERIFY(registered);
        QCOMPARE(registered->status, "SUCCESS");
        QVERIFY(!registered->data.jwt.isEmpty());
        f.store.write("JWT", registered->data.jwt);
        // Kept until the very end: the final confirmation sends this session, not one taken from
        // the final OTP request.
        const QString session = registered->data.sessionToConfirmed;

        // Step two: a special number that ends like the identity document.
        const auto offers = answerOf(f.stepTwo.searchSpecialAccount({"10-12", trustedPid.right(4), false}));
        QVERIFY(offers);
        QCOMPARE(offers->status, "SUCCESS");
        QVERIFY(!offers->data.list(10).isEmpty());
        // Copied out because it is compared twice later, with the lead in step 4.2 and with the
        // final answer.
        const QString accountNumber = offers->data.list(10).first().account;
        const auto reserved = answerOf(f.stepTwo.selectSpecialAccount(accountNumber, false));
        QVERIFY(reserved);
        QCOMPARE(reserved->status, "SUCCESS");

        // Step three: both sides of the document and the liveness video.
        const QString front = files.filePath("front.jpg");
        const QString back = files.filePath("back.jpg");
        const QString video = files.filePath("liveness.mp4");
        QVERIFY(writeDocumentPicture(front) && writeDocumentPicture(back) && writeLivenessVideo(video));
        const auto frontRead = answerOf(uploadDocumentFront(f.api, front));
        QVERIFY(frontRead);
        // An upload can be answered and still be refused, so having a value is not enough; the
        // service's message is printed when that happens.
        QVERIFY2(!frontRead->isRefused(), qPrintable(frontRead->message));
        // The picture is a plain gradient with no text, so this number cannot have been read from
        // it; it must match the one registered.
        QCOMPARE(frontRead->data.pid, trustedPid);
        QVERIFY(!frontRead->data.name.isEmpty());
        const auto backRead = answerOf(uploadDocumentBack(f.api, back));
        QVERIFY(backRead);
        QVERIFY2(!backRead->isRefused(), qPrintable(backRead->message));
        QVERIFY(!backRead->data.issueDate.isEmpty());
        const auto liveness = answerOf(uploadLivenessVideo(f.api, video));
        QVERIFY(liveness);
        QVERIFY2(liveness->isAccepted(), qPrintable(liveness->refusalMessage()));

        // Step 4.1: the permanent address as the document gave it, the current one from the lists.
        const auto lead41 = answerOf(f.stepFour.getLeadInfo41());
        QVERIFY(lead41);
        QCOMPARE(lead41->status, "SUCCESS");
        QVERIFY(!lead41->data.residentialProvinceCode.isEmpty());
        const auto places = answerOf(f.stepFour.getProvinceNotHasBranch());
        QVERIFY(places);
        QVERIFY(!places->data.provinceInfos.isEmpty());
        // This reference and the two below point into `places`, which lives to the end of the
        // test. Each list is checked for emptiness before first() is called on it.
        const ProvinceInfos &province = places->data.provinceInfos.first();
        QVERIFY(!province.districtsInfos.isEmpty() && !province.districtsInfos.first().wardsInfos.isEmpty());
        const DistrictsInfos &district = province.districtsInfos.first();
        const WardsInfos &ward = district.wardsInfos.first();

        FourPointOneRequestModel personal;
        const LeadAddresses &lead = lead41->data;
        personal.gender = "0";
        personal.residentialProvince = lead.residentialProvince;
        personal.residentialProvinceCode = lead.residentialProvinceCode;
        personal.residentialDistrict = lead.residentialDistrict;
        personal.residentialDistrictCode = lead.residentialDistrictCode;
        personal.residentialWard = lead.residentialWard;
        personal.residentialWardCode = lead.residentialWardCode;
        personal.residentialAddress = lead.residentialAddress;
        // The current address is sent in fields of its own, taken from the place lists, so the
        // ward read back in step 4.2 can be told from the residential one.
        personal.isUseCurAddress = false;
        personal.currentProvince = province.provinceName;
        personal.currentProvinceCode = province.provinceCode;
        personal.currentDistrict = district.districtName;
        personal.currentDistrictCode = district.districtCode;
        personal.currentWard = ward.wardName;
        personal.currentWardCode = ward.wardCode;
        personal.currentAddress = "Số 5 Tràng Tiền";
        personal.uses = "SALARY";
        const auto personalSaved = answerOf(f.stepFour.submitFourPointOne(personal));
        QVERIFY(personalSaved);
        QCOMPARE(personalSaved->status, "SUCCESS");

        // Step 4.2: the first card, delivered at the first branch, with an introducer.
        const auto lead42 = answerOf(f.stepFour.getLeadInfo42());
        QVERIFY(lead42);
        QCOMPARE(lead42->status, "SUCCESS");
        // Reads back three earlier steps: the account reserved in step two, the registered phone
        // and the ward saved in step 4.1.
        QCOMPARE(lead42->data.accountNumber, accountNumber);
        QCOMPARE(lead42->data.phone, trustedPhone);
        QCOMPARE(lead42->data.currentWardCode, ward.wardCode);
        const auto cards = answerOf(f.stepFour.getListCards());
        QVERIFY(cards);
        QVERIFY(!cards->data.cards.isEmpty());
        const EKycCard &card = cards->data.cards.first();
        QVERIFY(!card.cardType.isEmpty() && !card.title.isEmpty());
        const auto introducer = answerOf(f.stepFour.getDAO("1234"));
        QVERIFY(introducer);
        QVERIFY(!introducer->data.name.isEmpty());
        // An unknown code is still an answered call; it shows in the empty name, not in a missing
        // value.
        const auto unknownIntroducer = answerOf(f.stepFour.getDAO("999999"));
        QVERIFY(unknownIntroducer);
        QCOMPARE(unknownIntroducer->data.name, "");
        const auto branchPlaces = answerOf(f.stepFour.getProvinceHasBranch());
        QVERIFY(branchPlaces);
        // The pointers lead into `branchPlaces`, so that answer has to stay a named local.
        // Checking the branch alone is enough, as the province and district are set along with it.
        const BranchPlace branch = firstBranch(branchPlaces->data.provinceInfos);
        QVERIFY(branch.branch);

        FourPointTwoRequestModel services;
        const LeadInfoResponseModel::Data &d = lead42->data;
        services.answerQuestion = "Mèo Mun";
        services.cardRegister = card.cardType;
        services.daoCode = "1234";
        services.emailRegisterOrlune = "an.nguyen@example.vn";
        // Delivery is to the branch, yet the home address fields below are filled as well, from
        // the current address saved in step 4.1.
        services.isReceiveAtHome = false;
        services.isRegisterCard = true;
        services.isRegisterCardVirtual = d.isRegisterCardVirtual;
        services.receiveAtHomeDetail = d.currentAddress;
        services.receiveAtHomeDistrict = d.currentDistrict;
        services.receiveAtHomeDistrictCode = d.currentDistrictCode;
        services.receiveAtHomeProvince = d.currentProvince;
        services.receiveAtHomeProvinceCode = d.currentProvinceCode;
        services.receiveAtHomeWards = d.currentWard;
        services.receiveAtHomeWardsCode = d.currentWardCode;
        services.receiveCardBranchCode = branch.branch->branchCode;
        services.secretQuestion = d.secretQuestion;
        // An existing user name is kept; otherwise the phone serves as one. The final answer must
        // return the same name.
        services.userNameRegisterOrlune = d.isKMWUserNamelExist ? d.userNameRegisterOrlune : d.phone;
        services.receiveCardBranchAddress = branch.branch->branchAddress;
        services.receiveCardBranchProvince = branch.province->provinceName;
        services.receiveCardBranchProvinceCode = branch.province->provinceCode;
        services.receiveCardBranchDistrict = branch.district->districtName;
        services.receiveCardBranchDistrictCode = branch.district->districtCode;
        services.receiveCardBranchName = branch.branch->branchName;
        const auto servicesSaved = answerOf(f.stepFour.submitFourPointTwo(services));
        QVERIFY(servicesSaved);
        QVERIFY2(servicesSaved->status == u"SUCCESS", qPrintable(servicesSaved->message));

        // The final OTP and its confirmation.
        const auto otpSent = answerOf(f.stepFour.registerOTPFinalStep());
        QVERIFY(otpSent);
        QCOMPARE(otpSent->status, "SUCCESS");
        // Checked here and again after the confirmation, so a stray toast can be placed before or
        // after this point.
        QCOMPARE(f.toastsShown(), QList<ShownToast>{});

        const auto finished = answerOf(f.stepFour.stepFourConfirmOtp(session, fixedOtp));
        QVERIFY(finished);
        QCOMPARE(finished->status, "SUCCESS");
        QCOMPARE(finished->data.accountNumber, accountNumber);
        QVERIFY(!finished->data.fullName.isEmpty());
        QCOMPARE(finished->data.zarUserName, services.userNameRegisterOrlune);
        QVERIFY(!finished->data.addressBranch.isEmpty());
        QCOMPARE(f.toastsShown(), QList<ShownToast>{});
    }
};

// No GUI application is created, so the test needs no display; QImage works without one.
QTEST_GUILESS_MAIN(OnboardingFlowTest)
#include "tst_onboarding_flow.moc"
