#include "step_two/fee_modal/fee_detail_modal_notifier.h"

#include "utils/variant_list.h"

namespace ekyc {

void FeeDetailModalNotifier::initLstFeeDetailModel()
{
    m_lstFeeDetailModel = {
        {1, QStringLiteral("VIP"), QStringLiteral("13 - 15 ký tự"), QStringLiteral("0 - 38 triệu"),
         QStringLiteral("0 - 38.5 triệu"), QStringLiteral("3333888333888\n66668888666888")},
        {2, QStringLiteral("DELUXE"), QStringLiteral("10- 12 ký tự"), QStringLiteral("0 - 77 triệu"),
         QStringLiteral("2.2 triệu-110 triệu"), QStringLiteral("Miễn phí số điện thoại\n0909090966\n2828282828282")},
        {3, QStringLiteral("LUXURY"), QStringLiteral("7- 9 ký tự"), QStringLiteral("0 - 154 triệu"),
         QStringLiteral("11 triệu-220 triệu"), QStringLiteral("Miễn phí số ngày sinh\n12121996, 2828282,\n666555666")},
        {4, QStringLiteral("PREMIUM"), QStringLiteral("3- 6 ký tự"), QStringLiteral("38.5 triệu - 385 triệu"),
         QStringLiteral("55 triệu-550 triệu"), QStringLiteral("668, 7779, 88688")},
    };
    notifyListeners();
}

QColor FeeDetailModalNotifier::rowBackground(int index) const
{
    return index % 2 == 1 ? QColor(Qt::white) : QColor(0xF2, 0xF4, 0xF5);
}

QVariantList FeeDetailModalNotifier::feeDetailItems() const
{
    return toVariantList(m_lstFeeDetailModel);
}

} // namespace ekyc
