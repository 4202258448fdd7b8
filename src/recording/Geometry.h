#pragma once
#include <cstdint>

namespace dz {

// Left, Top, Right, Bottom in pixels; all -1 until something was drawn there.
struct TRect {
    int32_t Left = -1, Top = -1, Right = -1, Bottom = -1;
    bool Contains(int32_t x, int32_t y) const { return x >= Left && x <= Right && y >= Top && y <= Bottom; }
    bool operator==(const TRect&) const = default;
};

} // namespace dz
