#pragma once
// An engine colour, faded by `alpha`, as Dear ImGui's packed 32-bit colour.
#include <imgui.h>

#include <algorithm>

#include "platform/core/Math.h"

namespace hv {

inline ImU32 packedColor(Color c, float alpha = 1) {
    auto byte = [](float v) { return unsigned(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha));
}

}  // namespace hv
