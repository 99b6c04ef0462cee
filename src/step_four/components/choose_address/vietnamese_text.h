#pragma once

#include <QString>

namespace ekyc {

// The text with every precomposed Vietnamese vowel and đ/Đ replaced by its bare letter, case kept.
// A combining mark that follows its base letter is left as it is.
QString removeDiacritics(const QString &text);

} // namespace ekyc
