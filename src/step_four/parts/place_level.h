#pragma once

namespace ekyc::PlaceLevel {

// The levels of an address picker's boxes, as the pick operations take them.
enum Level { City, District, Ward };

inline bool isPlaceLevel(int level)
{
    return level >= City && level <= Ward;
}

} // namespace ekyc::PlaceLevel
