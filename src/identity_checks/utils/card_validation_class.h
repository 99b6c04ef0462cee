#pragma once

#include "identity_checks/sdk_config.h"

#include <QString>

#include <span>

namespace ekyc {

// What the customer holds inside the guide frame. Member i is the document model's output i;
// invalid_SIDE is never scored but comes from the side rule.
enum class CardValidationClass {
    invalid_background,
    valid_front_CCCD,
    valid_back_CCCD,
    valid_front_CMND,
    valid_back_CMND,
    invalid_hand_cover_CCCD_front,
    invalid_hand_cover_CCCD_back,
    invalid_cut_edge_CCCD_front,
    invalid_cut_edge_CCCD_back,
    invalid_spotlight_CCCD_front,
    invalid_spotlight_CCCD_back,
    invalid_hand_cover_CMND_front,
    invalid_hand_cover_CMND_back,
    invalid_cut_edge_CMND_front,
    invalid_cut_edge_CMND_back,
    invalid_spotlight_CMND_front,
    invalid_spotlight_CMND_back,
    valid_front_chip,
    valid_back_chip,
    invalid_spotlight_CHIP_front,
    invalid_spotlight_CHIP_back,
    invalid_hand_cover_CHIP_front,
    invalid_hand_cover_CHIP_back,
    invalid_cut_edge_CHIP_front,
    invalid_cut_edge_CHIP_back,
    valid_PASSPORT,
    invalid_SIDE,
};

constexpr int cardValidationClassCount = 27;
constexpr int cardValidationModelClasses = 26;

// The outcome at a model output index; throws std::out_of_range past the last outcome.
CardValidationClass cardValidationClassAt(int index);

QString memberName(CardValidationClass result);

// CardValidationClassExt.message: the library's own text.
QString message(CardValidationClass result);
// The text a capture screen shows for the outcome.
QString screenMessage(CardValidationClass result);

// Whether an outcome is an accepted picture on a screen that expects the given side; a passport
// is accepted on both.
bool isValidFor(CardValidationClass result, ValidationStep step);

struct CardVerdict {
    CardValidationClass result;
    bool isValid;
};

// The document classifier's decision on a screen: the first highest score wins, without a
// threshold, then the side rule.
CardVerdict classifyDocument(std::span<const float> scores, ValidationStep step);

// A readable document side shown to the screen of the other side becomes invalid_SIDE; spoiled
// pictures keep their own outcome.
CardValidationClass applySideRule(CardValidationClass result, bool isValid);

} // namespace ekyc
