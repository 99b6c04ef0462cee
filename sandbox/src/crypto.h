#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sandbox::crypto {

// Bytes from OpenSSL's generator; throws when it cannot deliver.
std::string randomBytes(std::size_t count);
std::string randomHex(std::size_t byteCount);
// Uniform decimal digits (no modulo bias).
std::string randomDigits(std::size_t count);

std::string hmacSha256(std::string_view key, std::string_view data);
std::string toHex(std::string_view bytes);
bool constantTimeEquals(std::string_view a, std::string_view b);

std::string base64UrlEncode(std::string_view bytes);
std::optional<std::string> base64UrlDecode(std::string_view text);

} // namespace sandbox::crypto
