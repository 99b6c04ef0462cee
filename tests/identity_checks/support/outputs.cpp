#include "outputs.h"

#include <algorithm>
#include <cmath>

namespace ekyc {

QString outputs::firstDifference(std::span<const float> expected, std::span<const float> actual, float tolerance,
                                 float scale)
{
    if (actual.size() != expected.size())
        return QStringLiteral("%1 values against %2").arg(actual.size()).arg(expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const float wanted = scale * expected[i];
        if (std::abs(wanted - actual[i]) > tolerance * std::max(1.0f, std::abs(wanted)))
            return QStringLiteral("value %1: %2 against %3").arg(i).arg(actual[i]).arg(wanted);
    }
    return {};
}

} // namespace ekyc
