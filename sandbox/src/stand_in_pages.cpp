/*
 * Serves a fixed set of static Vietnamese pages over HTTP. pages() holds their paths and texts,
 * install() registers one open GET route for each entry, and html() builds the markup anew on each
 * request. A page is added by extending the table alone.
 */
#include "stand_in_pages.h"

#include "text.h"

namespace sandbox {

namespace {

// Title and paragraphs are plain text and are escaped here, so markup written into the table would
// show up as characters.
std::string html(const StandInPages::Page &page)
{
    std::string body;
    for (const std::string &paragraph : page.paragraphs) {
        body += "<p>" + text::escapeHtml(paragraph) + "</p>";
    }
    const std::string title = text::escapeHtml(page.title);
    return "<!DOCTYPE html><html lang=\"vi\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
           title +
           "</title><style>body{font-family:sans-serif;margin:16px;color:#222}h1{font-size:20px;color:#00B74F}"
           "</style></head><body><h1>" +
           title + "</h1>" + body + "</body></html>";
}

const std::string standIn = "Trang thay thế của môi trường thử nghiệm: văn bản chính thức do Sorvik công bố.";

} // namespace

const std::vector<StandInPages::Page> &StandInPages::pages()
{
    // Built on the first call and kept until the program ends. It is const, so its elements never
    // move, and the routes rely on that.
    static const std::vector<Page> all{
        {"/terms/general",
         "Điều kiện giao dịch chung",
         {"Điều kiện giao dịch chung về mở và sử dụng tài khoản thanh toán, thẻ ghi nợ và dịch vụ ngân hàng điện "
          "tử dành cho khách hàng cá nhân của Sorvik.",
          standIn}},
        {"/terms/payment-account",
         "Điều kiện giao dịch chung về Tài khoản thanh toán",
         {"Quyền và nghĩa vụ của khách hàng và của Sorvik khi mở, sử dụng và đóng tài khoản thanh toán.", standIn}},
        {"/terms/debit-card",
         "Điều kiện giao dịch chung về Thẻ ghi nợ",
         {"Phát hành, sử dụng, khóa và chấm dứt thẻ ghi nợ; hạn mức và phí dịch vụ thẻ.", standIn}},
        {"/terms/e-banking",
         "Điều kiện giao dịch chung về Dịch vụ ngân hàng điện tử",
         {"Đăng ký, xác thực và sử dụng dịch vụ ngân hàng điện tử Sorvik ORLUNE; bảo mật tên đăng nhập và mã OTP.",
          standIn}},
        {"/app/orlune",
         "Tải ứng dụng Sorvik ORLUNE",
         {"Tải ứng dụng Sorvik ORLUNE từ kho ứng dụng của điện thoại, sau đó đăng nhập bằng tên đăng nhập đã "
          "đăng ký.",
          standIn}},
    };
    return all;
}

void StandInPages::install(Router &router) const
{
    for (const Page &page : pages()) {
        // The handler keeps a reference to the table entry, not a copy. Were pages() to return a
        // temporary list, it would dangle once install() returned.
        router.raw("GET", page.path, Access::Open, [&page](Call &call) {
            call.response.status = 200;
            // The policy allows inline styles and nothing else, which suits the style element in
            // html(); a script or image added there would be blocked.
            call.response.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
            call.response.set_content(html(page), "text/html; charset=utf-8");
        });
    }
}

} // namespace sandbox
