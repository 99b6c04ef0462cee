#include "page_handlers.h"

#include "card_pictures.h"
#include "lead_view.h"
#include "reference_data.h"
#include "text.h"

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
           "td{padding:4px 8px;vertical-align:top}td:first-child{color:#6D767E}</style></head><body>" +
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
    const std::string address = person.value("residentialAddress", "") + ", " + person.value("residentialWard", "") +
                                ", " + person.value("residentialDistrict", "") + ", " +
                                person.value("residentialProvince", "");
    const auto *card = ReferenceData::instance().card(services.value("cardRegister", ""));
    const std::string html =
        "<h1>GIẤY ĐĂNG KÝ KIÊM HỢP ĐỒNG MỞ TÀI KHOẢN THANH TOÁN</h1>" +
        rows(
            {{"Họ và tên", person.value("fullName", "")},
             {"Số CMND/CCCD", lead->pid},
             {"Ngày cấp", person.value("pidIssueDate", "")},
             {"Nơi cấp", person.value("pidIssueLoc", "")},
             {"Ngày sinh", person.value("dob", "")},
             {"Số điện thoại", lead->phone},
             {"Địa chỉ thường trú", address},
             {"Email", services.value("emailRegisterOrlune", "")},
             {"Số tài khoản", lead->accountNumber.empty() ? "Ngân hàng cấp khi hoàn tất đăng ký" : lead->accountNumber},
             {"Thẻ đăng ký", services.value("isRegisterCard", false) && card ? card->title : "Không đăng ký"},
             {"Tên đăng nhập Sorvik ORLUNE", services.value("userNameRegisterOrlune", "")},
             {"Ngày lập", formatDateTime(m_services.clock.nowSeconds())}}) +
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
