#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sandbox {

struct Ward {
    std::string code;
    std::string name;
    std::string type;
    std::string id;
};

struct District {
    std::string code;
    std::string name;
    std::string type;
    std::vector<Ward> wards;
};

struct Province {
    std::string code;
    std::string name;
    std::string type;
    std::vector<District> districts;
};

struct Branch {
    std::string code;
    std::string name;
    std::string type;
    std::string address;
    std::string provinceCode;
    std::string districtCode;
};

struct CardSection {
    std::string title;
    std::vector<std::string> content;
};

struct Card {
    std::string cardType;
    std::string title;
    std::string subTitle;
    std::string picture; // file name under the card pictures path
    unsigned colour = 0; // main colour of the picture, 0xRRGGBB
    std::vector<std::string> description;
    std::vector<CardSection> sections;
};

struct Introducer {
    std::string code;
    std::int64_t id = 0;
    std::string name;
    std::string area;
    std::string deliveryPoint;
};

struct Place {
    const Province *province = nullptr;
    const District *district = nullptr;
    const Ward *ward = nullptr;
};

// How many cards the service offers: none, the first one, or all of them.
enum class CardOffer { None, One, Several };
// "none", "one" or "several"; nothing for any other text.
std::optional<CardOffer> cardOfferNamed(const std::string &name);

// The static data of step four: administrative places, branches, cards and introducers.
class ReferenceData {
public:
    static const ReferenceData &instance();

    const std::vector<Card> &cards() const { return m_cards; }
    std::span<const Card> offeredCards(CardOffer offer) const;

    std::optional<Place> place(const std::string &provinceCode, const std::string &districtCode,
                               const std::string &wardCode) const;
    std::optional<Place> placeOfWard(const std::string &wardCode) const;
    const Branch *branch(const std::string &code) const;
    // The province and district of a branch of this list (no ward).
    Place placeOf(const Branch &branch) const;
    const Card *card(const std::string &cardType) const;
    const Introducer *introducer(const std::string &code) const;

    // The "data" object of the province lists.
    const nlohmann::ordered_json &provinceList(bool withBranches) const;

private:
    ReferenceData();
    nlohmann::ordered_json buildProvinceList(bool withBranches) const;

    std::vector<Province> m_provinces;
    std::vector<Branch> m_branches;
    std::vector<Card> m_cards;
    std::vector<Introducer> m_introducers;
    nlohmann::ordered_json m_withBranches;
    nlohmann::ordered_json m_withoutBranches;
};

std::string fullAddress(const std::string &detail, const Place &place);

} // namespace sandbox
