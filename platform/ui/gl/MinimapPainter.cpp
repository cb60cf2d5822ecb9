#include "platform/ui/gl/MinimapPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/packages/Minimap.h"
#include "platform/ui/gl/PackedColor.h"

namespace hv {

void MinimapPainter::paint(ImDrawList& list, const Minimap& map, const UiRect& r, float alpha) {
    if (r.width <= 0 || r.height <= 0 || alpha <= 0) return;
    float unit = std::min(r.width, r.height);
    list.PushClipRect(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), true);
    auto at = [&](Vec2 p) { return ImVec2(r.x + p.x * r.width, r.y + p.y * r.height); };
    // Roads first, under everything: asphalt with a lighter edge, at least
    // a few pixels wide so that a far zoom still shows the way.
    std::vector<Minimap::MapRoad> roads = map.roads();
    for (const Minimap::MapRoad& road : roads)
        list.AddLine(at(road.from), at(road.to), packedColor({0.62f, 0.64f, 0.66f, 1}, alpha),
                     std::max(4.f, road.width * r.width) + 2.f);
    for (const Minimap::MapRoad& road : roads)
        list.AddLine(at(road.from), at(road.to), packedColor({0.3f, 0.31f, 0.34f, 1}, alpha),
                     std::max(4.f, road.width * r.width));
    for (const Minimap::MapPoint& p : map.points()) {
        ImVec2 c = at(p.position);
        if (p.current) {
            list.AddCircleFilled(c, unit * 0.045f, packedColor(p.color, alpha), 16);
            list.AddCircle(c, unit * 0.07f, packedColor({1, 1, 1, 1}, alpha), 16,
                           std::max(1.5f, unit * 0.012f));
        } else {
            list.AddCircleFilled(c, unit * 0.03f, packedColor(p.color, alpha), 12);
        }
    }
    if (map.target) {
        // The heading relative to the map's up; screen y grows downwards.
        float heading = map.rotateWithTarget ? 0.f : map.targetHeading() * 3.14159265f / 180.f;
        Vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        auto turn = [&](float fx, float fy) {
            float s = std::sin(heading), k = std::cos(heading);
            return ImVec2(c.x + (fx * k - fy * s) * unit, c.y + (fx * s + fy * k) * unit);
        };
        ImVec2 tip = turn(0, -0.07f), left = turn(-0.045f, 0.05f), right = turn(0.045f, 0.05f);
        list.AddTriangleFilled(tip, right, left, packedColor({1, 1, 1, 1}, alpha));
        list.AddTriangle(tip, right, left, packedColor({0.1f, 0.1f, 0.1f, 1}, alpha), 1.5f);
    }
    list.PopClipRect();
}

}  // namespace hv
