#include "reference_data.h"

#include <algorithm>
#include <cstdio>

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
    const char *name;
    const char *type;
    std::vector<DistrictRow> districts;
};

// A few places filled completely: every ward of each district listed.
const std::vector<ProvinceRow> placeRows = {
    {"01",
     "Thành phố Hà Nội",
     "Thành phố Trung ương",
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
     "Thành phố Hồ Chí Minh",
     "Thành phố Trung ương",
     {{"760",
       "Quận 1",
       "Quận",
       {"Tân Định", "Đa Kao", "Bến Nghé", "Bến Thành", "Nguyễn Thái Bình", "Phạm Ngũ Lão", "Cầu Ông Lãnh", "Cô Giang",
        "Nguyễn Cư Trinh", "Cầu Kho"}},
      {"770", "Quận 3", "Quận", {"14", "12", "11", "13", "Võ Thị Sáu", "9", "10", "4", "5", "3", "2", "1"}}}},
    {"48",
     "Thành phố Đà Nẵng",
     "Thành phố Trung ương",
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
     "Thành phố Cần Thơ",
     "Thành phố Trung ương",
     {{"916",
       "Quận Ninh Kiều",
       "Quận",
       {"Cái Khế", "An Hòa", "Thới Bình", "An Nghiệp", "An Cư", "Tân An", "An Phú", "Xuân Khánh", "Hưng Lợi",
        "An Khánh", "An Bình"}}}},
    {"68",
     "Tỉnh Lâm Đồng",
     "Tỉnh",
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

std::string wardName(const char *name)
{
    const std::string text = name;
    return text.rfind("Xã ", 0) == 0 || text.rfind("Phường ", 0) == 0 ? text : "Phường " + text;
}

nlohmann::ordered_json branchJson(const Branch &branch)
{
    return {{"branchName", branch.name},
            {"branchCode", branch.code},
            {"branchType", branch.type},
            {"branchAddress", branch.address}};
}

} // namespace

const ReferenceData &ReferenceData::instance()
{
    static const ReferenceData data;
    return data;
}

ReferenceData::ReferenceData() : m_branches(branchRows), m_cards(cardRows), m_introducers(introducerRows)
{
    int wardId = 0;
    for (const auto &provinceRow : placeRows) {
        Province province{provinceRow.code, provinceRow.name, provinceRow.type, {}};
        for (const auto &districtRow : provinceRow.districts) {
            District district{districtRow.code, districtRow.name, districtRow.type, {}};
            int index = 0;
            for (const char *ward : districtRow.wards) {
                char code[16];
                std::snprintf(code, sizeof code, "%s%02d", districtRow.code, ++index);
                const std::string name = wardName(ward);
                district.wards.push_back(
                    {code, name, name.rfind("Xã ", 0) == 0 ? "Xã" : "Phường", std::to_string(++wardId)});
            }
            province.districts.push_back(std::move(district));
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

const Branch *ReferenceData::branch(const std::string &code) const
{
    const auto found =
        std::find_if(m_branches.begin(), m_branches.end(), [&](const Branch &b) { return b.code == code; });
    return found == m_branches.end() ? nullptr : &*found;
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
