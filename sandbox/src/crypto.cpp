/*
 * Supplies the random values, message authentication, hex and URL-safe base64 used for tokens and
 * codes, on top of OpenSSL. The functions share no state of their own and can be called in any
 * order. Randomness starts in randomBytes, which the hex and digit generators build on, so a
 * generator failure surfaces as an exception from each of them. Binary results travel as
 * std::string holding raw bytes, which the encoders turn into text.
 */
#include "crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace sandbox::crypto {

std::string randomBytes(std::size_t count)
{
    std::string out(count, '\0');
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char *>(out.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("random generator failed");
    }
    return out;
}

std::string randomHex(std::size_t byteCount)
{
    return toHex(randomBytes(byteCount));
}

// Draws batches of count bytes until enough digits are kept. A byte of 137 gives '7', while one of
// 252 is dropped, so a batch can fall short and another is drawn. A count of zero never enters the
// loop.
std::string randomDigits(std::size_t count)
{
    std::string out;
    out.reserve(count);
    while (out.size() < count) {
        for (unsigned char byte : randomBytes(count)) {
            // 250 is the largest multiple of 10 below 256: dropping the rest keeps the digits uniform.
            if (byte < 250 && out.size() < count) {
                out.push_back(static_cast<char>('0' + byte % 10));
            }
        }
    }
    return out;
}

// Returns the raw 32-byte digest, not hex. It may contain zero bytes, which is why the string is
// built from the length HMAC reports.
std::string hmacSha256(std::string_view key, std::string_view data)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char *>(data.data()), data.size(), digest.data(), &length) == nullptr) {
        throw std::runtime_error("HMAC failed");
    }
    return std::string(reinterpret_cast<const char *>(digest.data()), length);
}

std::string toHex(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Reading each char as unsigned keeps the table index between 0 and 15; a negative char would
    // shift to a negative index. 0xa7 gives "a7".
    for (unsigned char byte : bytes) {
        out.push_back(digits[byte >> 4]);
        out.push_back(digits[byte & 0x0f]);
    }
    return out;
}

bool constantTimeEquals(std::string_view a, std::string_view b)
{
    // The size test comes first because CRYPTO_memcmp reads a.size() bytes from both sides. Only
    // the content comparison is independent of where the first difference lies; unequal lengths
    // return at once.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

namespace {
constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int alphabetIndex(char c)
{
    const auto pos = alphabet.find(c);
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}
} // namespace

std::string base64UrlEncode(std::string_view bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned value = static_cast<unsigned char>(bytes[i]) << 16 |
                               static_cast<unsigned char>(bytes[i + 1]) << 8 | static_cast<unsigned char>(bytes[i + 2]);
        out.push_back(alphabet[value >> 18 & 63]);
        out.push_back(alphabet[value >> 12 & 63]);
        out.push_back(alphabet[value >> 6 & 63]);
        out.push_back(alphabet[value & 63]);
    }
    // One or two bytes may remain, written without '=' padding as two or three characters. The
    // single byte 0xff becomes value 0xff0000, whose top two groups are 63 and 48, giving "_w".
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) {
            value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        out.push_back(alphabet[value >> 18 & 63]);
        out.push_back(alphabet[value >> 12 & 63]);
        if (rest == 2) {
            out.push_back(alphabet[value >> 6 & 63]);
        }
    }
    return out;
}

std::optional<std::string> base64UrlDecode(std::string_view text)
{
    // Each character carries six bits, so a single one left after the groups of four cannot
    // complete a byte.
    if (text.size() % 4 == 1) {
        return std::nullopt;
    }
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (char c : text) {
        const int index = alphabetIndex(c);
        if (index < 0) {
            return std::nullopt;
        }
        // At most six bits are pending here, so 24 bits hold all that is still needed and the mask
        // discards bytes already written. For "_w" the value reaches 0xff0 with 12 bits: 0xff is
        // written and four zero bits remain. "_x" would leave a 1 there and be refused.
        value = (value << 6 | static_cast<unsigned>(index)) & 0xffffff;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>(value >> bits & 0xff));
        }
    }
    // Only one spelling per byte string: leftover bits must be zero, so a signature cannot be
    // altered in its last character and still verify.
    if ((value & ((1u << bits) - 1)) != 0) {
        return std::nullopt;
    }
    return out;
}

} // namespace sandbox::crypto
