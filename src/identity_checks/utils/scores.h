#pragma once

#include <span>

namespace ekyc {

// The index of the first highest score: a later equal score does not win, and a score that is
// not a number never wins (nor does anything when the first score is one).
inline int getMaxIndex(std::span<const float> scores)
{
    int index = 0;
    float best = scores.empty() ? 0.0f : scores[0];
    for (std::size_t i = 0; i < scores.size(); ++i) {
        if (scores[i] > best) {
            best = scores[i];
            index = static_cast<int>(i);
        }
    }
    return index;
}

} // namespace ekyc
