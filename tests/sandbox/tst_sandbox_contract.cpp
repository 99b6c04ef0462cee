// The contract page: everything the customer agreed to, from the application as submitted, and
// every customer text escaped.
#include "sandbox_harness.h"

#include <QtTest>

#include <optional>

using json = nlohmann::ordered_json;

namespace {
// Drives a customer through both forms and reads the resulting contract page as text. The helpers
// build form bodies with markup in them, submit them in order and hand back the session token,
// which then opens the page through its query. The tests search the HTML for exact table cells, so
// wording, escaping and cell layout all count. Each test uses its own sandbox, phone and identity
// number.
constexpr const char *personalPath = "/user-api/lead-auth/private/api/additional/information";
constexpr const char *servicesPath = "/user-api/lead-auth/private/api/stepFourSubmit";
constexpr const char *leadInfoPath = "/user-api/lead-auth/private/api/leadInfo";

// At another address than the card's, with markup in what the customer typed.
json personalBody()
{
    json body = personalForm();
    // update() replaces these keys and keeps the rest of the base form. The address holds angle
    // brackets, an ampersand and double quotes, so one value exercises each of these escapes.
    body.update({{"isUSCitizen", true},
                 {"residentialAddress", "Số 12 <b>Hàng</b> Bạc & \"Ngõ\" 3"},
                 {"isUseCurAddress", false},
                 {"currentAddress", "Số 40 Hàng Bạc"},
                 {"uses", "CASH_FLOW"}});
    return body;
}

json servicesBody(bool atHome)
{
    return servicesForm({.atHome = atHome, .homeDetail = "Số 7 <i>Hàng</i> Bài"});
}

// The page's table row "label | value", as the page writes it.
std::string row(const std::string &label, const std::string &value)
{
    // Nothing is escaped here: a caller must pass the value as the page should show it, entities
    // included. The closing tags make it a match on the whole cell, not on a prefix.
    return "<tr><td>" + label + "</td><td>" + value + "</td></tr>";
}

// Signs in (with a special number when `number` is given), passes step three and submits both
// forms; the token, or nothing when a form was refused.
std::optional<std::string> submitted(SandboxHarness &sandbox, const std::string &phone, const std::string &pid,
                                     const std::string &number, bool atHome)
{
    const Session session = sandbox.throughStepThree(phone, pid, number);
    // The personal form goes first, and the || stops at the first refusal, so the services form is
    // not posted after a refused personal form.
    if (sandbox.post(personalPath, personalBody(), session.token).envelopeStatus() != "SUCCESS" ||
        sandbox.post(servicesPath, servicesBody(atHome), session.token).envelopeStatus() != "SUCCESS") {
        return std::nullopt;
    }
    return session.token;
}
} // namespace

class TestSandboxContract : public QObject {
    Q_OBJECT

private slots:
    void showsWhatTheCustomerAgreedTo();
    void showsTheBranchThatHandsOverTheCard();
    void showsTheFeeOfASpecialNumber();
};

void TestSandboxContract::showsWhatTheCustomerAgreedTo()
{
    SandboxHarness sandbox;
    const auto submission = submitted(sandbox, "0916000020", "012349000020", "", true);
    // Must precede the dereference below: an empty optional means that one of the forms was
    // refused.
    QVERIFY(submission);
    const std::string &token = *submission;
    const Reply contract = sandbox.get("/contract?token=" + token);
    QCOMPARE(contract.status, 200);
    const std::string &html = contract.raw;
    // The typed part appears with its markup as entities, for example <b> as &lt;b&gt;, followed
    // by the ward, district and province names that the page adds.
    QVERIFY2(html.find(row("Địa chỉ thường trú", "Số 12 &lt;b&gt;Hàng&lt;/b&gt; Bạc &amp; &quot;Ngõ&quot; 3, Phường "
                                                 "Hàng Bạc, Quận Hoàn Kiếm, Thành phố Hà Nội")) != std::string::npos,
             html.c_str());
    QVERIFY(html.find(row("Địa chỉ hiện tại", "Số 40 Hàng Bạc, Phường Hàng Bạc, Quận Hoàn Kiếm, Thành phố Hà Nội")) !=
            std::string::npos);
    // The form sent the code CASH_FLOW; the page must show its Vietnamese label instead.
    QVERIFY(html.find(row("Mục đích sử dụng tài khoản", "Quản lý dòng tiền")) != std::string::npos);
    QVERIFY(html.find(row("Là công dân Hoa Kỳ hoặc có yếu tố Hoa Kỳ", "Có")) != std::string::npos);
    QVERIFY(html.find(row("Thẻ ảo", "Không")) != std::string::npos);
    QVERIFY(html.find(row("Phí mở tài khoản số đẹp", "Miễn phí")) != std::string::npos);
    // No special number was asked for, so the account number is the customer's phone number and
    // the fee row above says it is free.
    QVERIFY(html.find(row("Số tài khoản", "0916000020")) != std::string::npos);
    QVERIFY(html.find("<td>Thẻ đăng ký</td><td>Không đăng ký</td>") == std::string::npos);
    // Leaves the cell open after the comma, because the area names that follow the typed detail
    // are not checked here.
    QVERIFY(html.find("<td>Địa chỉ nhận thẻ</td><td>Số 7 &lt;i&gt;Hàng&lt;/i&gt; Bài, ") != std::string::npos);
    // Searches the whole page, not just the address rows, so the page's own template must not use
    // <b> or <i> either, or these two checks fail.
    QVERIFY(html.find("<b>") == std::string::npos);
    QVERIFY(html.find("<i>") == std::string::npos);
}

void TestSandboxContract::showsTheBranchThatHandsOverTheCard()
{
    SandboxHarness sandbox;
    const auto submission = submitted(sandbox, "0916000021", "012349000021", "", false);
    QVERIFY(submission);
    const std::string &token = *submission;
    const std::string html = sandbox.get("/contract?token=" + token).raw;
    // Matches only the start of the cell, up to the dash after the branch name; what follows it is
    // left unchecked.
    QVERIFY2(html.find("<td>Chi nhánh nhận thẻ</td><td>Sorvik Chi nhánh Hoàn Kiếm - ") != std::string::npos,
             html.c_str());
    // Only the label is searched for: with collection at a branch, the home delivery row must be
    // absent altogether.
    QVERIFY(html.find("Địa chỉ nhận thẻ") == std::string::npos);
}

void TestSandboxContract::showsTheFeeOfASpecialNumber()
{
    SandboxHarness sandbox;
    const auto submission = submitted(sandbox, "0916000022", "012349000022", "868686", true);
    QVERIFY(submission);
    const std::string &token = *submission;
    // A six-digit number of a pattern: 38.5 million online, as the lead states it.
    QCOMPARE(sandbox.get(leadInfoPath, token).data().at("onlineFeeAmount").get<std::string>(), std::string("38500000"));
    const std::string html = sandbox.get("/contract?token=" + token).raw;
    // The lead states the fee as bare digits, 38500000, while the page groups them in threes and
    // adds the currency: 38 500 000 VND.
    QVERIFY2(html.find(row("Phí mở tài khoản số đẹp", "38 500 000 VND")) != std::string::npos, html.c_str());
    // The chosen number takes the place of the phone number that an ordinary application shows
    // here.
    QVERIFY(html.find(row("Số tài khoản", "868686")) != std::string::npos);
}

QTEST_GUILESS_MAIN(TestSandboxContract)
#include "tst_sandbox_contract.moc"
