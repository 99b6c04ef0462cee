#include "text.h"

#include <array>
#include <string_view>
#include <utility>

namespace sandbox::text {

namespace {
const std::array<std::pair<char, std::u32string_view>, 14> foldings{{
    {'a', U"àáạảãâầấậẩẫăằắặẳẵ"},
    {'e', U"èéẹẻẽêềếệểễ"},
    {'i', U"ìíịỉĩ"},
    {'o', U"òóọỏõôồốộổỗơờớợởỡ"},
    {'u', U"ùúụủũưừứựửữ"},
    {'y', U"ỳýỵỷỹ"},
    {'d', U"đ"},
    {'A', U"ÀÁẠẢÃÂẦẤẬẨẪĂẰẮẶẲẴ"},
    {'E', U"ÈÉẸẺẼÊỀẾỆỂỄ"},
    {'I', U"ÌÍỊỈĨ"},
    {'O', U"ÒÓỌỎÕÔỒỐỘỔỖƠỜỚỢỞỠ"},
    {'U', U"ÙÚỤỦŨƯỪỨỰỬỮ"},
    {'Y', U"ỲÝỴỶỸ"},
    {'D', U"Đ"},
}};

// Decodes one UTF-8 sequence at pos; malformed bytes come out as U+FFFD.
char32_t next(const std::string &utf8, std::size_t &pos)
{
    const auto lead = static_cast<unsigned char>(utf8[pos++]);
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if (pos >= utf8.size() || (static_cast<unsigned char>(utf8[pos]) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        value = value << 6 | (static_cast<unsigned char>(utf8[pos++]) & 0x3F);
    }
    return value;
}
} // namespace

std::string withoutDiacritics(const std::string &utf8)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t c = next(utf8, pos);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        for (const auto &[base, variants] : foldings) {
            if (variants.find(c) != std::u32string_view::npos) {
                out.push_back(base);
                break;
            }
        }
    }
    return out;
}

std::string escapeHtml(const std::string &utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

std::string trimmed(const std::string &value)
{
    const auto first = value.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return value.substr(first, value.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace sandbox::text
