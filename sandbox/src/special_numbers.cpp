/*
 * Makes and prices account numbers by rule, without a stored list. search() walks the wanted
 * lengths, joins each generated prefix to the tail, drops repeats and taken numbers, and passes
 * the rest to price(). price() takes the branch fee from length and pattern and derives the online
 * fee from that. It checks the number itself, so it also works on a number that search() did not
 * make.
 */
#include "special_numbers.h"

#include <algorithm>
#include <array>
#include <set>

namespace sandbox {

namespace {

struct RangeCode {
    const char *code;
    int from;
    int to;
};
// The last range lies above longest, so search() clamps it to no lengths and returns an empty map.
constexpr std::array<RangeCode, 4> ranges{{{"3-6", 3, 6}, {"7-9", 7, 9}, {"10-12", 10, 12}, {"13-15", 13, 15}}};

// Branch (reference) fee of a number without a pattern, by length, in VND. Times the pattern factor
// (at most 3) it stays within the published bands: 55-550 million for 3-6 digits, 11-220 million
// for 7-9, 2.2-110 million for 10-12.
constexpr std::array<long long, 13> referenceFeeByLength{0,          0,          0,          180'000'000, 120'000'000,
                                                         80'000'000, 55'000'000, 50'000'000, 30'000'000,  15'000'000,
                                                         8'000'000,  4'000'000,  2'200'000};
// Opened online the customer pays 70% of the branch fee, which keeps 3-6 digits at 38.5 million or
// more and every length under its online ceiling.
constexpr long long onlineShareInTenths = 7;

bool allSame(const std::string &number)
{
    return std::all_of(number.begin(), number.end(), [&](char c) { return c == number.front(); });
}

// Neighbouring digits must differ by exactly step, with no wrap: "789" is a run, "890" is not,
// because 0 - 9 is -9.
bool isRun(const std::string &number, int step)
{
    for (std::size_t i = 1; i < number.size(); ++i) {
        if (number[i] - number[i - 1] != step) {
            return false;
        }
    }
    return true;
}

int patternFactor(const std::string &number)
{
    if (allSame(number)) {
        return 3;
    }
    return isRun(number, 1) || isRun(number, -1) ? 2 : 1;
}

// An eight-digit number that reads as a birth date (DDMMYYYY) is given away online.
bool isBirthDate(const std::string &number)
{
    if (number.size() != 8) {
        return false;
    }
    const int day = std::stoi(number.substr(0, 2));
    const int month = std::stoi(number.substr(2, 2));
    const int year = std::stoi(number.substr(4));
    if (year < 1900 || year > 2099 || month < 1 || month > 12) {
        return false;
    }
    constexpr std::array<int, 12> daysInMonth{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    // February has 29 days in the table and is cut to 28 outside leap years, so "29022023" fails
    // and "29022024" passes.
    return day >= 1 && day <= (month == 2 && !leap ? 28 : daysInMonth[static_cast<std::size_t>(month - 1)]);
}

// The order is a preference: search() stops at ten offers per length, so repeated digits come
// before pairs, and pairs before runs.
std::vector<std::string> prefixes(std::size_t length)
{
    std::vector<std::string> out;
    // One empty prefix, so that a tail which already fills the length is itself a candidate.
    if (length == 0) {
        out.emplace_back();
        return out;
    }
    for (char digit = '1'; digit <= '9'; ++digit) {
        out.emplace_back(length, digit);
    }
    for (const std::string pair : {"68", "86", "39", "79", "18"}) {
        std::string repeated;
        while (repeated.size() < length) {
            repeated += pair;
        }
        out.push_back(repeated.substr(0, length));
    }
    for (char start = '1'; start <= '9'; ++start) {
        std::string up;
        std::string down;
        for (std::size_t i = 0; i < length; ++i) {
            up.push_back(static_cast<char>('0' + (start - '0' + static_cast<int>(i)) % 10));
            // C++ remainders can be negative, hence the added 10: starting from 1 the digits go 1,
            // 0, 9.
            down.push_back(static_cast<char>('0' + ((start - '0' - static_cast<int>(i)) % 10 + 10) % 10));
        }
        out.push_back(up);
        out.push_back(down);
    }
    return out;
}

} // namespace

std::optional<std::pair<int, int>> SpecialNumbers::range(const std::string &code)
{
    for (const auto &entry : ranges) {
        if (code == entry.code) {
            return std::pair{entry.from, entry.to};
        }
    }
    return std::nullopt;
}

std::optional<SpecialOffer> SpecialNumbers::price(const std::string &number)
{
    const auto length = static_cast<int>(number.size());
    // The length test comes first, so front() is not called on an empty string and the fee index
    // below stays within 3 to 12.
    if (length < shortest || length > longest || number.front() == '0' ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const long long offline = referenceFeeByLength[static_cast<std::size_t>(length)] * patternFactor(number);
    // Eleven and twelve digits are free online, and so are birth dates.
    const long long online = length >= 11 || isBirthDate(number) ? 0 : offline / 10 * onlineShareInTenths;
    // One eleventh is the share a 10% tax has in a price that includes it: 10 out of 110.
    return SpecialOffer{number, std::to_string(online), std::to_string(offline), static_cast<double>(online) / 11.0,
                        "VIP" + std::to_string(length)};
}

std::map<int, std::vector<SpecialOffer>> SpecialNumbers::search(int from, int to, const std::string &suffix,
                                                                const std::function<bool(const std::string &)> &taken)
{
    std::map<int, std::vector<SpecialOffer>> groups;
    for (int length = std::max(from, shortest); length <= std::min(to, longest); ++length) {
        if (suffix.size() > static_cast<std::size_t>(length)) {
            continue;
        }
        std::set<std::string> seen;
        auto &offers = groups[length];
        for (const auto &prefix : prefixes(static_cast<std::size_t>(length) - suffix.size())) {
            const std::string number = prefix + suffix;
            // taken() comes last, so it is asked once per distinct number and not at all after the
            // tenth offer. Repeats do occur: with one free digit, the repeat and the run starting
            // at 5 are both "5".
            if (offers.size() >= offersPerLength || !seen.insert(number).second || taken(number)) {
                continue;
            }
            // There is no price for a tail with a non-digit, or for one that fills the length and
            // starts with 0; the group then stays in the map, empty.
            if (auto offer = price(number)) {
                offers.push_back(*offer);
            }
        }
    }
    return groups;
}

} // namespace sandbox
