#include "identity_checks/utils/card_validation_class.h"

#include "identity_checks/utils/scores.h"

#include <array>
#include <stdexcept>

namespace ekyc {

namespace {

struct Row {
    const char *member;
    QString message;
    QString screenMessage;
};

const QString placeInFrame = QStringLiteral("Hãy đặt thẻ bên trong khung chụp");
const QString screenPlaceInFrame = QStringLiteral("Vui lòng đưa giấy tờ tùy thân vào khung");
const QString glareOrCovered = QStringLiteral("Tránh để thẻ bị chói sáng hoặc che khuất thông tin");
const QString screenGlareOrCovered = QStringLiteral("Tránh để giấy tờ bị chói sáng hoặc che khuất thông tin");

Row same(const char *member, const QString &text)
{
    return {member, text, text};
}

Row placement(const char *member)
{
    return {member, placeInFrame, screenPlaceInFrame};
}

Row spoiled(const char *member)
{
    return {member, glareOrCovered, screenGlareOrCovered};
}

const std::array<Row, cardValidationClassCount> &rows()
{
    static const std::array<Row, cardValidationClassCount> table{
        placement("invalid_background"),
        same("valid_front_CCCD", QStringLiteral("Mặt trước CCCD hợp lệ")),
        same("valid_back_CCCD", QStringLiteral("Mặt sau CCCD hợp lệ")),
        same("valid_front_CMND", QStringLiteral("Mặt trước CMND hợp lệ")),
        same("valid_back_CMND", QStringLiteral("Mặt sau CMND hợp lệ")),
        spoiled("invalid_hand_cover_CCCD_front"),
        spoiled("invalid_hand_cover_CCCD_back"),
        placement("invalid_cut_edge_CCCD_front"),
        placement("invalid_cut_edge_CCCD_back"),
        spoiled("invalid_spotlight_CCCD_front"),
        spoiled("invalid_spotlight_CCCD_back"),
        spoiled("invalid_hand_cover_CMND_front"),
        spoiled("invalid_hand_cover_CMND_back"),
        placement("invalid_cut_edge_CMND_front"),
        placement("invalid_cut_edge_CMND_back"),
        spoiled("invalid_spotlight_CMND_front"),
        spoiled("invalid_spotlight_CMND_back"),
        same("valid_front_chip", QStringLiteral("Mặt trước CCCD găn chíp hợp lệ")),
        same("valid_back_chip", QStringLiteral("Mặt sau CCCD găn chíp hợp lệ")),
        spoiled("invalid_spotlight_CHIP_front"),
        spoiled("invalid_spotlight_CHIP_back"),
        spoiled("invalid_hand_cover_CHIP_front"),
        spoiled("invalid_hand_cover_CHIP_back"),
        placement("invalid_cut_edge_CHIP_front"),
        placement("invalid_cut_edge_CHIP_back"),
        same("valid_PASSPORT", QStringLiteral("Hộ chiếu hợp lệ")),
        {"invalid_SIDE", QStringLiteral("Hãy sử dụng đúng mặt thẻ"),
         QStringLiteral("Hãy sử dụng đúng mặt giấy tờ tùy thân")},
    };
    return table;
}

const Row &row(CardValidationClass result)
{
    return rows().at(static_cast<std::size_t>(result));
}

bool isFrontSide(CardValidationClass result)
{
    using enum CardValidationClass;
    return result == valid_front_CCCD || result == valid_front_CMND || result == valid_front_chip;
}

bool isBackSide(CardValidationClass result)
{
    using enum CardValidationClass;
    return result == valid_back_CCCD || result == valid_back_CMND || result == valid_back_chip;
}

} // namespace

CardValidationClass cardValidationClassAt(int index)
{
    if (index < 0 || index >= cardValidationClassCount)
        throw std::out_of_range("no document outcome has this index");
    return static_cast<CardValidationClass>(index);
}

QString memberName(CardValidationClass result)
{
    return QString::fromLatin1(row(result).member);
}

QString message(CardValidationClass result)
{
    return row(result).message;
}

QString screenMessage(CardValidationClass result)
{
    return row(result).screenMessage;
}

bool isValidFor(CardValidationClass result, ValidationStep step)
{
    if (result == CardValidationClass::valid_PASSPORT)
        return true;
    return step == ValidationStep::CARDFRONT ? isFrontSide(result) : isBackSide(result);
}

CardValidationClass applySideRule(CardValidationClass result, bool isValid)
{
    return !isValid && (isFrontSide(result) || isBackSide(result)) ? CardValidationClass::invalid_SIDE : result;
}

CardVerdict classifyDocument(std::span<const float> scores, ValidationStep step)
{
    const CardValidationClass outcome = cardValidationClassAt(getMaxIndex(scores));
    const bool isValid = isValidFor(outcome, step);
    return {applySideRule(outcome, isValid), isValid};
}

} // namespace ekyc
