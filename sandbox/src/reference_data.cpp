#include "reference_data.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace sandbox {

namespace {

struct DistrictRow {
    const char *code;
    const char *name;
    const char *type;
    std::vector<const char *> wards; // "Phường " is put before names without a kind
};

struct ProvinceRow {
    const char *code;
    std::vector<DistrictRow> districts;
};

struct ProvinceName {
    const char *code;
    const char *name;
};

// Every province and centrally governed city, with its official code.
const std::vector<ProvinceName> provinceNames = {
    {"01", "Thành phố Hà Nội"},       {"02", "Tỉnh Hà Giang"},         {"04", "Tỉnh Cao Bằng"},
    {"06", "Tỉnh Bắc Kạn"},           {"08", "Tỉnh Tuyên Quang"},      {"10", "Tỉnh Lào Cai"},
    {"11", "Tỉnh Điện Biên"},         {"12", "Tỉnh Lai Châu"},         {"14", "Tỉnh Sơn La"},
    {"15", "Tỉnh Yên Bái"},           {"17", "Tỉnh Hòa Bình"},         {"19", "Tỉnh Thái Nguyên"},
    {"20", "Tỉnh Lạng Sơn"},          {"22", "Tỉnh Quảng Ninh"},       {"24", "Tỉnh Bắc Giang"},
    {"25", "Tỉnh Phú Thọ"},           {"26", "Tỉnh Vĩnh Phúc"},        {"27", "Tỉnh Bắc Ninh"},
    {"30", "Tỉnh Hải Dương"},         {"31", "Thành phố Hải Phòng"},   {"33", "Tỉnh Hưng Yên"},
    {"34", "Tỉnh Thái Bình"},         {"35", "Tỉnh Hà Nam"},           {"36", "Tỉnh Nam Định"},
    {"37", "Tỉnh Ninh Bình"},         {"38", "Tỉnh Thanh Hóa"},        {"40", "Tỉnh Nghệ An"},
    {"42", "Tỉnh Hà Tĩnh"},           {"44", "Tỉnh Quảng Bình"},       {"45", "Tỉnh Quảng Trị"},
    {"46", "Tỉnh Thừa Thiên Huế"},    {"48", "Thành phố Đà Nẵng"},     {"49", "Tỉnh Quảng Nam"},
    {"51", "Tỉnh Quảng Ngãi"},        {"52", "Tỉnh Bình Định"},        {"54", "Tỉnh Phú Yên"},
    {"56", "Tỉnh Khánh Hòa"},         {"58", "Tỉnh Ninh Thuận"},       {"60", "Tỉnh Bình Thuận"},
    {"62", "Tỉnh Kon Tum"},           {"64", "Tỉnh Gia Lai"},          {"66", "Tỉnh Đắk Lắk"},
    {"67", "Tỉnh Đắk Nông"},          {"68", "Tỉnh Lâm Đồng"},         {"70", "Tỉnh Bình Phước"},
    {"72", "Tỉnh Tây Ninh"},          {"74", "Tỉnh Bình Dương"},       {"75", "Tỉnh Đồng Nai"},
    {"77", "Tỉnh Bà Rịa - Vũng Tàu"}, {"79", "Thành phố Hồ Chí Minh"}, {"80", "Tỉnh Long An"},
    {"82", "Tỉnh Tiền Giang"},        {"83", "Tỉnh Bến Tre"},          {"84", "Tỉnh Trà Vinh"},
    {"86", "Tỉnh Vĩnh Long"},         {"87", "Tỉnh Đồng Tháp"},        {"89", "Tỉnh An Giang"},
    {"91", "Tỉnh Kiên Giang"},        {"92", "Thành phố Cần Thơ"},     {"93", "Tỉnh Hậu Giang"},
    {"94", "Tỉnh Sóc Trăng"},         {"95", "Tỉnh Bạc Liêu"},         {"96", "Tỉnh Cà Mau"},
};

// A few places filled with their real districts and every ward of each. The other provinces get
// invented districts and wards (see inventedDistricts), so that every province can be picked.
const std::vector<ProvinceRow> placeRows = {
    {"01",
     {{"001",
       "Quận Ba Đình",
       "Quận",
       {"Phúc Xá", "Trúc Bạch", "Vĩnh Phúc", "Cống Vị", "Liễu Giai", "Nguyễn Trung Trực", "Quán Thánh", "Ngọc Hà",
        "Điện Biên", "Đội Cấn", "Ngọc Khánh", "Kim Mã", "Giảng Võ", "Thành Công"}},
      {"002",
       "Quận Hoàn Kiếm",
       "Quận",
       {"Phúc Tân", "Đồng Xuân", "Hàng Mã", "Hàng Buồm", "Hàng Đào", "Hàng Bồ", "Cửa Đông", "Lý Thái Tổ", "Hàng Bạc",
        "Hàng Gai", "Chương Dương", "Hàng Trống", "Cửa Nam", "Hàng Bông", "Tràng Tiền", "Trần Hưng Đạo",
        "Phan Chu Trinh", "Hàng Bài"}}}},
    {"79",
     {{"760",
       "Quận 1",
       "Quận",
       {"Tân Định", "Đa Kao", "Bến Nghé", "Bến Thành", "Nguyễn Thái Bình", "Phạm Ngũ Lão", "Cầu Ông Lãnh", "Cô Giang",
        "Nguyễn Cư Trinh", "Cầu Kho"}},
      {"770", "Quận 3", "Quận", {"14", "12", "11", "13", "Võ Thị Sáu", "9", "10", "4", "5", "3", "2", "1"}}}},
    {"48",
     {{"492",
       "Quận Hải Châu",
       "Quận",
       {"Thanh Bình", "Thuận Phước", "Thạch Thang", "Hải Châu I", "Hải Châu II", "Phước Ninh", "Hòa Thuận Tây",
        "Hòa Thuận Đông", "Nam Dương", "Bình Hiên", "Bình Thuận", "Hòa Cường Bắc", "Hòa Cường Nam"}},
      {"493",
       "Quận Sơn Trà",
       "Quận",
       {"Thọ Quang", "Nại Hiên Đông", "Mân Thái", "An Hải Bắc", "Phước Mỹ", "An Hải Tây", "An Hải Đông"}}}},
    {"92",
     {{"916",
       "Quận Ninh Kiều",
       "Quận",
       {"Cái Khế", "An Hòa", "Thới Bình", "An Nghiệp", "An Cư", "Tân An", "An Phú", "Xuân Khánh", "Hưng Lợi",
        "An Khánh", "An Bình"}}}},
    {"68",
     {{"672",
       "Thành phố Đà Lạt",
       "Thành phố",
       {"7", "8", "12", "9", "2", "1", "6", "5", "4", "10", "11", "3", "Xã Xuân Thọ", "Xã Tà Nung", "Xã Trạm Hành",
        "Xã Xuân Trường"}}}},
};

const std::vector<Branch> branchRows = {
    {"SVK-HN-001", "Sorvik Chi nhánh Hoàn Kiếm", "Chi nhánh",
     "Số 12 Hàng Bài, Phường Hàng Bài, Quận Hoàn Kiếm, Thành phố Hà Nội", "01", "002"},
    {"SVK-HN-002", "Sorvik Phòng giao dịch Hàng Bạc", "Phòng giao dịch",
     "Số 40 Hàng Bạc, Phường Hàng Bạc, Quận Hoàn Kiếm, Thành phố Hà Nội", "01", "002"},
    {"SVK-HN-003", "Sorvik Chi nhánh Ba Đình", "Chi nhánh",
     "Số 8 Kim Mã, Phường Kim Mã, Quận Ba Đình, Thành phố Hà Nội", "01", "001"},
    {"SVK-HCM-001", "Sorvik Chi nhánh Sài Gòn", "Chi nhánh",
     "Số 72 Lê Thánh Tôn, Phường Bến Nghé, Quận 1, Thành phố Hồ Chí Minh", "79", "760"},
    {"SVK-HCM-002", "Sorvik Phòng giao dịch Võ Thị Sáu", "Phòng giao dịch",
     "Số 150 Nam Kỳ Khởi Nghĩa, Phường Võ Thị Sáu, Quận 3, Thành phố Hồ Chí Minh", "79", "770"},
    {"SVK-DN-001", "Sorvik Chi nhánh Đà Nẵng", "Chi nhánh",
     "Số 25 Bạch Đằng, Phường Thạch Thang, Quận Hải Châu, Thành phố Đà Nẵng", "48", "492"},
    {"SVK-DN-002", "Sorvik Phòng giao dịch Sơn Trà", "Phòng giao dịch",
     "Số 100 Ngô Quyền, Phường An Hải Bắc, Quận Sơn Trà, Thành phố Đà Nẵng", "48", "493"},
    {"SVK-CT-001", "Sorvik Chi nhánh Cần Thơ", "Chi nhánh",
     "Số 9 Hòa Bình, Phường Tân An, Quận Ninh Kiều, Thành phố Cần Thơ", "92", "916"},
    {"SVK-LD-001", "Sorvik Phòng giao dịch Đà Lạt", "Phòng giao dịch",
     "Số 3 Trần Phú, Phường 3, Thành phố Đà Lạt, Tỉnh Lâm Đồng", "68", "672"},
    {"SVK-HP-001", "Sorvik Chi nhánh Hải Phòng", "Chi nhánh",
     "Số 10 Đường Mẫu, Xã Mẫu Đông, Huyện Mẫu Hải Phòng 1, Thành phố Hải Phòng", "31", "9311"},
    {"SVK-KH-001", "Sorvik Chi nhánh Khánh Hòa", "Chi nhánh",
     "Số 2 Đường Mẫu, Xã Mẫu Tây, Huyện Mẫu Khánh Hòa 2, Tỉnh Khánh Hòa", "56", "9562"},
};

const std::vector<Card> cardRows = {
    {"NAPAS_DEBIT",
     "Thẻ ghi nợ nội địa Sorvik Napas",
     "Rút tiền và thanh toán trong nước",
     "card_napas_debit.png",
     0x00B74F,
     {"Rút tiền tại mọi ATM trong hệ thống Napas", "Thanh toán bằng mã QR tại các điểm chấp nhận thẻ"},
     {{"Tiện ích", {"Rút tiền, chuyển khoản 24/7", "Thanh toán trực tuyến tại các website trong nước"}},
      {"Biểu phí", {"Miễn phí phát hành lần đầu", "Phí thường niên: 60.000 VND"}}}},
    {"VISA_DEBIT",
     "Thẻ ghi nợ quốc tế Sorvik Visa Debit",
     "Chi tiêu trong nước và quốc tế",
     "card_visa_debit.png",
     0x1A4B8C,
     {"Thanh toán tại hàng triệu điểm chấp nhận Visa trên toàn cầu", "Hoàn tiền 0,3% cho giao dịch mua sắm"},
     {{"Tiện ích", {"Thanh toán không tiếp xúc", "Mua sắm trực tuyến quốc tế"}},
      {"Biểu phí", {"Miễn phí phát hành lần đầu", "Phí thường niên: 99.000 VND"}}}},
    {"VISA_PLATINUM",
     "Thẻ ghi nợ quốc tế Sorvik Visa Platinum",
     "Đặc quyền dành cho khách hàng ưu tiên",
     "card_visa_platinum.png",
     0x4A4A4A,
     {"Miễn phí phòng chờ sân bay 4 lần mỗi năm", "Hoàn tiền 1% cho giao dịch ở nước ngoài"},
     {{"Đặc quyền", {"Bảo hiểm du lịch toàn cầu", "Ưu đãi tại nhà hàng và khách sạn đối tác"}},
      {"Biểu phí", {"Phí phát hành: 200.000 VND", "Phí thường niên: 499.000 VND"}}}},
};

const std::vector<Introducer> introducerRows = {
    {"1234", 1, "Nguyễn Thị Mai", "Hà Nội", "Sorvik Chi nhánh Hoàn Kiếm"},
    {"56789", 2, "Trần Quốc Bảo", "Thành phố Hồ Chí Minh", "Sorvik Chi nhánh Sài Gòn"},
    {"246810", 3, "Lê Hoàng Yến", "Đà Nẵng", "Sorvik Chi nhánh Đà Nẵng"},
};

constexpr std::string_view cityPrefix = "Thành phố ";
constexpr std::string_view provincePrefix = "Tỉnh ";

std::string wardName(const std::string &name)
{
    return name.rfind("Xã ", 0) == 0 || name.rfind("Phường ", 0) == 0 ? name : "Phường " + name;
}

// Ward codes are the district code followed by the ward's position; ward ids count across the country.
District makeDistrict(const std::string &code, const std::string &name, const std::string &type,
                      const std::vector<std::string> &wards, int &wardId)
{
    District district{code, name, type, {}};
    int index = 0;
    for (const auto &ward : wards) {
        char position[12];
        std::snprintf(position, sizeof position, "%02d", ++index);
        const std::string full = wardName(ward);
        district.wards.push_back(
            {code + position, full, full.rfind("Xã ", 0) == 0 ? "Xã" : "Phường", std::to_string(++wardId)});
    }
    return district;
}

// Two districts of three wards each. Their codes have four and six digits, so they can never be
// mistaken for the three- and five-digit codes of a real place.
std::vector<District> inventedDistricts(const ProvinceName &province, int &wardId)
{
    std::string_view shortName = province.name;
    shortName.remove_prefix(shortName.starts_with(cityPrefix) ? cityPrefix.size() : provincePrefix.size());
    std::vector<District> districts;
    for (int index = 1; index <= 2; ++index) {
        districts.push_back(makeDistrict("9" + std::string(province.code) + std::to_string(index),
                                         "Huyện Mẫu " + std::string(shortName) + " " + std::to_string(index), "Huyện",
                                         {"Xã Mẫu Đông", "Xã Mẫu Tây", "Xã Mẫu Nam"}, wardId));
    }
    return districts;
}

nlohmann::ordered_json branchJson(const Branch &branch)
{
    return {{"branchName", branch.name},
            {"branchCode", branch.code},
            {"branchType", branch.type},
            {"branchAddress", branch.address}};
}

} // namespace

std::optional<CardOffer> cardOfferNamed(const std::string &name)
{
    if (name == "none") {
        return CardOffer::None;
    }
    if (name == "one") {
        return CardOffer::One;
    }
    if (name == "several") {
        return CardOffer::Several;
    }
    return std::nullopt;
}

const ReferenceData &ReferenceData::instance()
{
    static const ReferenceData data;
    return data;
}

ReferenceData::ReferenceData() : m_branches(branchRows), m_cards(cardRows), m_introducers(introducerRows)
{
    int wardId = 0;
    for (const auto &names : provinceNames) {
        const std::string name = names.name;
        Province province{names.code, name, name.starts_with(cityPrefix) ? "Thành phố Trung ương" : "Tỉnh", {}};
        const auto filled = std::find_if(placeRows.begin(), placeRows.end(),
                                         [&](const ProvinceRow &row) { return province.code == row.code; });
        if (filled == placeRows.end()) {
            province.districts = inventedDistricts(names, wardId);
        } else {
            for (const auto &row : filled->districts) {
                province.districts.push_back(makeDistrict(row.code, row.name, row.type,
                                                          std::vector<std::string>(row.wards.begin(), row.wards.end()),
                                                          wardId));
            }
        }
        m_provinces.push_back(std::move(province));
    }
    m_withBranches = buildProvinceList(true);
    m_withoutBranches = buildProvinceList(false);
}

std::optional<Place> ReferenceData::place(const std::string &provinceCode, const std::string &districtCode,
                                          const std::string &wardCode) const
{
    const auto found = placeOfWard(wardCode);
    if (!found || found->province->code != provinceCode || found->district->code != districtCode) {
        return std::nullopt;
    }
    return found;
}

std::optional<Place> ReferenceData::placeOfWard(const std::string &wardCode) const
{
    for (const auto &province : m_provinces) {
        for (const auto &district : province.districts) {
            for (const auto &ward : district.wards) {
                if (ward.code == wardCode) {
                    return Place{&province, &district, &ward};
                }
            }
        }
    }
    return std::nullopt;
}

std::span<const Card> ReferenceData::offeredCards(CardOffer offer) const
{
    const std::span<const Card> all(m_cards);
    switch (offer) {
    case CardOffer::None:
        return all.first(0);
    case CardOffer::One:
        return all.first(1);
    case CardOffer::Several:
        break;
    }
    return all;
}

const Branch *ReferenceData::branch(const std::string &code) const
{
    const auto found =
        std::find_if(m_branches.begin(), m_branches.end(), [&](const Branch &b) { return b.code == code; });
    return found == m_branches.end() ? nullptr : &*found;
}

Place ReferenceData::placeOf(const Branch &branch) const
{
    for (const auto &province : m_provinces) {
        for (const auto &district : province.districts) {
            if (province.code == branch.provinceCode && district.code == branch.districtCode) {
                return Place{&province, &district, nullptr};
            }
        }
    }
    throw std::logic_error("branch " + branch.code + " lies in no listed district");
}

const Card *ReferenceData::card(const std::string &cardType) const
{
    const auto found =
        std::find_if(m_cards.begin(), m_cards.end(), [&](const Card &c) { return c.cardType == cardType; });
    return found == m_cards.end() ? nullptr : &*found;
}

const Introducer *ReferenceData::introducer(const std::string &code) const
{
    const auto found =
        std::find_if(m_introducers.begin(), m_introducers.end(), [&](const Introducer &i) { return i.code == code; });
    return found == m_introducers.end() ? nullptr : &*found;
}

const nlohmann::ordered_json &ReferenceData::provinceList(bool withBranches) const
{
    return withBranches ? m_withBranches : m_withoutBranches;
}

nlohmann::ordered_json ReferenceData::buildProvinceList(bool withBranches) const
{
    nlohmann::ordered_json provinces = nlohmann::ordered_json::array();
    for (const auto &province : m_provinces) {
        nlohmann::ordered_json provinceBranches = nlohmann::ordered_json::array();
        nlohmann::ordered_json districts = nlohmann::ordered_json::array();
        for (const auto &district : province.districts) {
            nlohmann::ordered_json wards = nlohmann::ordered_json::array();
            for (const auto &ward : district.wards) {
                wards.push_back(
                    {{"wardName", ward.name}, {"wardCode", ward.code}, {"wardType", ward.type}, {"wardId", ward.id}});
            }
            nlohmann::ordered_json districtBranches = nlohmann::ordered_json::array();
            if (withBranches) {
                for (const auto &branch : m_branches) {
                    if (branch.provinceCode == province.code && branch.districtCode == district.code) {
                        districtBranches.push_back(branchJson(branch));
                        provinceBranches.push_back(branchJson(branch));
                    }
                }
                if (districtBranches.empty()) {
                    continue;
                }
            }
            districts.push_back({{"districtName", district.name},
                                 {"districtCode", district.code},
                                 {"districtType", district.type},
                                 {"wardsInfos", std::move(wards)},
                                 {"branchInfos", std::move(districtBranches)}});
        }
        if (withBranches && provinceBranches.empty()) {
            continue;
        }
        provinces.push_back({{"provinceName", province.name},
                             {"provinceCode", province.code},
                             {"provinceType", province.type},
                             {"districtsInfos", std::move(districts)},
                             {"branchInfos", std::move(provinceBranches)}});
    }
    return {{"provinceInfos", std::move(provinces)}};
}

std::string fullAddress(const std::string &detail, const Place &place)
{
    return detail + ", " + place.ward->name + ", " + place.district->name + ", " + place.province->name;
}

} // namespace sandbox
