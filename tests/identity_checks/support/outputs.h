#pragma once

#include <QString>

#include <span>

namespace ekyc {

// Two runs of a network compared value by value.
namespace outputs {

// Where `actual` first stops being `scale` times `expected`, to within `tolerance` of the larger of
// 1 and the expected value: "value N: A against E", "N values against M" when the sizes differ,
// empty when every value agrees.
QString firstDifference(std::span<const float> expected, std::span<const float> actual, float tolerance,
                        float scale = 1.0f);

} // namespace outputs

} // namespace ekyc
