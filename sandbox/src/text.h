#pragma once

#include <string>

namespace sandbox::text {

// Vietnamese letters to their plain Latin base ("NGUYỄN" -> "NGUYEN", "Đ" -> "D"); other
// characters outside ASCII are dropped.
std::string withoutDiacritics(const std::string &utf8);
std::string escapeHtml(const std::string &utf8);
std::string trimmed(const std::string &value);

} // namespace sandbox::text
