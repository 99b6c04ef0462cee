#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sandbox {

struct SpecialOffer {
    std::string account;
    std::string onlineFee;
    std::string offlineFee;
    double vatAmount = 0.0;
    std::string vipCode;
};

// The catalogue of easy-to-remember account numbers. It is not stored: the numbers on offer for a
// wanted tail are made from a few patterns, and the fee of any number follows from its length and
// its pattern, so a reservation can be priced again without trusting the client.
class SpecialNumbers {
public:
    static constexpr int shortest = 3;
    static constexpr int longest = 12;
    static constexpr std::size_t offersPerLength = 10;

    // "3-6" gives {3, 6}; unknown codes give nothing.
    static std::optional<std::pair<int, int>> range(const std::string &code);
    static std::optional<SpecialOffer> price(const std::string &number);

    // Offers grouped by length, only lengths in [shortest, longest]; taken numbers are left out.
    static std::map<int, std::vector<SpecialOffer>> search(int from, int to, const std::string &suffix,
                                                           const std::function<bool(const std::string &)> &taken);
};

} // namespace sandbox
