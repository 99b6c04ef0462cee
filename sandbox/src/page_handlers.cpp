#include "page_handlers.h"

#include "card_pictures.h"
#include "lead_view.h"
#include "reference_data.h"
#include "text.h"

#include <map>
#include <utility>
#include <vector>

namespace sandbox {

namespace {
std::string page(const std::string &title, const std::string &body)
{
    return "<!DOCTYPE html><html lang=\"vi\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
           text::escapeHtml(title) +
           "</title><style>body{font-family:sans-serif;margin:16px;color:#222}h1{font-size:20px;color:#00B74F}"
           "table{width:100%;table-layout:fixed;border-collapse:collapse}"
           "td{padding:4px 8px;vertical-align:top;overflow-wrap:anywhere}td:first-child{width:38%;color:#6D767E}"
           "</style></head><body>" +
           body + "</body></html>";
}

void sendPage(httplib::Response &response, int status, const std::string &html)
{
    response.status = status;
    // The contract address carries a token: keep it out of caches and out of Referer headers.
    response.set_header("Cache-Control", "no-store");
    response.set_header("Referrer-Policy", "no-referrer");
    response.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
    response.set_content(html, "text/html; charset=utf-8");
}

// "Số 12 Hàng Bạc, Phường Hàng Bạc, Quận Hoàn Kiếm, Thành phố Hà Nội" from the lead's fields
// "<kind>Address", "<kind>Ward", ...; the parts that are empty are left out.
std::string address(const Json &person, const std::string &kind)
{
    std::string text;
    for (const char *part : {"Address", "Ward", "District", "Province"}) {
        const std::string value = person.value(kind + part, "");
        if (!value.empty()) {
            text += (text.empty() ? "" : ", ") + value;
        }
    }
    return text;
}

// The customer's words for the purpose codes, as the form offers them.
std::string purposeName(const std::string &code)
{
    static const std::map<std::string, std::string> names{
        {"OTHER", "Các mục đích khác phục vụ đời sống"},
        {"SALARY", "Nhận lương"},
        {"NATIONAL_PAYMENT", "Thanh toán, chuyển tiền, kinh doanh trong nước"},
        {"INTERNATIONAL_PAYMENT", "Thanh toán, chuyển tiền, kinh doanh quốc tế"},
        {"CASH_FLOW", "Quản lý dòng tiền"}};
    const auto found = names.find(code);
    return found == names.end() ? code : found->second;
}

// "5000000" -> "5 000 000 VND", the module's own way of writing money.
std::string moneyText(const std::string &digits)
{
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += ' ';
        }
        grouped += digits[i];
    }
    return grouped + " VND";
}

std::string rows(const std::vector<std::pair<std::string, std::string>> &lines)
{
    std::string html = "<table>";
    for (const auto &[label, value] : lines) {
        html += "<tr><td>" + text::escapeHtml(label) + "</td><td>" + text::escapeHtml(value) + "</td></tr>";
    }
    return html + "</table>";
}
} // namespace

// Drawn once per process: the pictures never change and compressing them is not free.
static const std::map<std::string, std::string> &pictures()
{
    static const std::map<std::string, std::string> drawn = [] {
        std::map<std::string, std::string> out;
        for (const auto &card : ReferenceData::instance().cards()) {
            out[card.picture] = cardPicture(card.colour);
        }
        return out;
    }();
    return drawn;
}

PageHandlers::PageHandlers(Services &services, const Authenticator &authenticator)
    : m_services(services), m_authenticator(authenticator)
{
}

void PageHandlers::install(Router &router)
{
    router.raw("GET", "/contract", Access::Open, [this](Call &call) { contract(call); });
    router.raw("GET", "/tutorial", Access::Open, [this](Call &call) { tutorial(call); });
    router.raw("GET", "/user-api/lead-auth/public/api/card/images", Access::Open,
               [this](Call &call) { cardPicture(call); });
}

void PageHandlers::contract(Call &call)
{
    const auto lead = m_authenticator.fromToken(call.request.get_param_value("token"));
    if (!lead) {
        sendPage(call.response, 401,
                 page("Thông tin hợp đồng", "<h1>Phiên làm việc đã hết hạn</h1><p>Quý khách vui lòng đăng nhập lại "
                                            "để xem giấy đăng ký kiêm hợp đồng.</p>"));
        return;
    }
    const LeadView view(*lead);
    const Json person = view.forPersonalInfo();
    const Json services = view.forServices(false);
    // The card's delivery place and the fee exactly as the final answer will state them.
    const Json finish = view.finish(m_services.clock.nowSeconds());
    const bool card = services.value("isRegisterCard", false);
    const auto *cardInfo = ReferenceData::instance().card(services.value("cardRegister", ""));
    const std::string fee = finish.value("fee", "");
    std::vector<std::pair<std::string, std::string>> lines{
        {"Họ và tên", person.value("fullName", "")},
        {"Số CMND/CCCD", lead->pid},
        {"Ngày cấp", person.value("pidIssueDate", "")},
        {"Nơi cấp", person.value("pidIssueLoc", "")},
        {"Ngày sinh", person.value("dob", "")},
        {"Số điện thoại", lead->phone},
        {"Địa chỉ thường trú", address(person, "residential")},
        {"Địa chỉ hiện tại", address(person, "current")},
        {"Mục đích sử dụng tài khoản", purposeName(person.value("uses", ""))},
        {"Là công dân Hoa Kỳ hoặc có yếu tố Hoa Kỳ", person.value("isUSCitizen", false) ? "Có" : "Không"},
        {"Email", services.value("emailRegisterOrlune", "")},
        {"Số tài khoản", lead->accountNumber.empty() ? "Ngân hàng cấp khi hoàn tất đăng ký" : lead->accountNumber},
        {"Phí mở tài khoản số đẹp", fee.empty() ? "Miễn phí" : moneyText(fee)},
        {"Thẻ đăng ký", card && cardInfo ? cardInfo->title : "Không đăng ký"},
        {"Thẻ ảo", card && services.value("isRegisterCardVirtual", false) ? "Có" : "Không"}};
    if (card) {
        lines.emplace_back(services.value("isReceiveAtHome", true) ? "Địa chỉ nhận thẻ" : "Chi nhánh nhận thẻ",
                           finish.value("addressReceiveCard", ""));
    }
    lines.emplace_back("Tên đăng nhập Sorvik ORLUNE", services.value("userNameRegisterOrlune", ""));
    lines.emplace_back("Ngày lập", formatDateTime(m_services.clock.nowSeconds()));
    const std::string html =
        "<h1>GIẤY ĐĂNG KÝ KIÊM HỢP ĐỒNG MỞ TÀI KHOẢN THANH TOÁN</h1>" + rows(lines) +
        "<p>Khách hàng xác nhận các thông tin trên là đúng sự thật và đồng ý với các Điều kiện giao dịch chung về "
        "tài khoản thanh toán, thẻ ghi nợ và dịch vụ ngân hàng điện tử của Sorvik.</p>";
    sendPage(call.response, 200, page("Thông tin hợp đồng", html));
}

void PageHandlers::tutorial(Call &call)
{
    sendPage(call.response, 200,
             page("Hướng dẫn", "<h1>Hướng dẫn thanh toán phí mở tài khoản số đẹp</h1><ol>"
                               "<li>Đăng nhập ứng dụng Sorvik ORLUNE bằng tên đăng nhập đã đăng ký.</li>"
                               "<li>Chuyển khoản số tiền phí vào số tài khoản thu phí được thông báo.</li>"
                               "<li>Hoàn tất thanh toán trước thời hạn ghi trên màn hình đăng ký thành công; quá "
                               "thời hạn, số tài khoản đã chọn sẽ được trả lại kho số.</li>"
                               "<li>Tài khoản và dịch vụ ngân hàng điện tử được kích hoạt sau khi Sorvik nhận đủ "
                               "phí.</li></ol><p>Hotline hỗ trợ: 1900000000.</p>"));
}

void PageHandlers::cardPicture(Call &call)
{
    // The name is only a key into the bank's own pictures, never a path on disk.
    const auto found = pictures().find(call.request.get_param_value("fileName"));
    if (found == pictures().end()) {
        sendJson(call.response, 404, failure(call, codes::notFound, "Không tìm thấy hình ảnh thẻ."));
        return;
    }
    call.response.set_header("Cache-Control", "public, max-age=86400");
    call.response.set_content(found->second, "image/png");
}

} // namespace sandbox
