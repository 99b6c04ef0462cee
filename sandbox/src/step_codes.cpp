/*
 * Orders the stage codes by their position in one table, so that stages compare by rank and not by
 * the text of their codes.
 */
#include "step_codes.h"

#include <array>
#include <utility>

namespace sandbox::steps {

namespace {
// The empty first entry gives rank 0 to a lead that has passed no stage.
constexpr std::array<std::pair<const char *, const char *>, 9> order{{
    {"", ""},
    {phoneVerified, "Xác thực số điện thoại"},
    {accountChosen, "Chọn số tài khoản"},
    {documentStarted, "Bắt đầu xác thực giấy tờ"},
    {frontRead, "Chụp mặt trước giấy tờ"},
    {backRead, "Chụp mặt sau giấy tờ"},
    {livenessPassed, "Xác thực khuôn mặt"},
    {personalInfo, "Thông tin cá nhân"},
    {cardAndServices, "Đăng ký thẻ và dịch vụ"},
}};
} // namespace

int rank(const std::string &code)
{
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (code == order[i].first) {
            return static_cast<int>(i);
        }
    }
    // An unknown code ranks like the empty one, so name() gives an empty text for it.
    return 0;
}

bool reached(const std::string &current, const char *wanted)
{
    return rank(current) >= rank(wanted);
}

// Never moves back: with current "3-1" and reachedNow "2" the result is "3-1".
std::string furthest(const std::string &current, const char *reachedNow)
{
    return reached(current, reachedNow) ? current : std::string(reachedNow);
}

std::string name(const std::string &code)
{
    return order[static_cast<std::size_t>(rank(code))].second;
}

} // namespace sandbox::steps
