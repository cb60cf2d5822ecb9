/*
 * Turns the minimap's roads, points and target into draw list shapes, scaled from fractions of the
 * map to the element's rectangle. Layers go down in order inside a clip rectangle: road edges,
 * road surfaces, markers, then the target's arrow. After the clip is popped come the north mark
 * and the frame, which may lie over the map's edge.
 */
#include "platform/ui/gl/MinimapPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Time.h"
#include "platform/packages/Minimap.h"
#include "platform/ui/UiIcon.h"
#include "platform/ui/gl/IconPainter.h"
#include "platform/ui/gl/PackedColor.h"

namespace hv {

namespace {

// Names not listed here give None, and their marker stays a plain disc.
Glyph glyphFor(const std::string& icon) {
    if (icon == "fuel") return Glyph::Fuel;
    if (icon == "drop") return Glyph::Check;
    return Glyph::None;
}

}  // namespace

void MinimapPainter::paint(ImDrawList& list, const Minimap& map, const UiRect& r, float alpha, float radius) {
    if (r.width <= 0 || r.height <= 0 || alpha <= 0) return;
    float unit = std::min(r.width, r.height);
    // Inside the frame: the rounded corners leave the map a little room.
    float inset = radius * 0.3f + 2;
    // The inset grows with the corners: 2 pixels for square ones, 8 for a radius of 20. The push
    // must be matched by the pop below, or later drawing would stay clipped.
    list.PushClipRect(ImVec2(r.x + inset, r.y + inset), ImVec2(r.x + r.width - inset, r.y + r.height - inset),
                      true);
    auto at = [&](Vec2 p) { return ImVec2(r.x + p.x * r.width, r.y + p.y * r.height); };
    // Roads first, under everything: a dark edge, then the pale surface, at
    // least a few pixels wide so that a far zoom still shows the way.
    std::vector<Minimap::MapRoad> roads = map.roads();
    // All edges come before any surface, so at a crossing no road's dark edge cuts across
    // another's pale strip.
    for (const Minimap::MapRoad& road : roads)
        list.AddLine(at(road.from), at(road.to), packedColor({0.1f, 0.12f, 0.12f, 0.85f}, alpha),
                     std::max(5.f, road.width * r.width) + 3.f);
    for (const Minimap::MapRoad& road : roads)
        list.AddLine(at(road.from), at(road.to), packedColor({0.78f, 0.8f, 0.78f, 1}, alpha),
                     std::max(4.f, road.width * r.width));
    // Swings between 0 and 1 about every 1.6 seconds, on unscaled time so that the game's time
    // scale does not affect it.
    const float pulse = 0.5f + 0.5f * std::sin(Time::unscaledTime() * 4.f);
    for (const Minimap::MapPoint& p : map.points()) {
        ImVec2 c = at(p.position);
        Glyph g = glyphFor(p.icon);
        float rad = unit * (p.current ? 0.055f : 0.045f);
        if (p.current) {
            list.AddCircle(c, rad * (1.35f + 0.35f * pulse),
                           packedColor({1, 1, 1, 0.5f + 0.5f * pulse}, alpha), 20,
                           std::max(1.5f, unit * 0.012f));
        }
        // A dark disc 1.5 pixels larger shows as an outline once the coloured one covers it.
        list.AddCircleFilled(c, rad + 1.5f, packedColor({0.05f, 0.05f, 0.05f, 0.8f}, alpha), 16);
        list.AddCircleFilled(c, rad, packedColor(p.color, alpha), 16);
        if (g != Glyph::None)
            IconPainter::paint(list, g, {c.x - rad * 0.75f, c.y - rad * 0.75f, rad * 1.5f, rad * 1.5f},
                               {1, 1, 1, 1}, alpha);
    }
    if (map.target) {
        // The heading relative to the map's up; screen y grows downwards.
        float heading = map.rotateWithTarget ? 0.f : map.targetHeading() * kPi / 180.f;
        Vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        // Turns a point clockwise by the heading and scales it by the shorter side. At 90 degrees
        // the tip (0, -0.075) becomes (0.075, 0), pointing right.
        auto turn = [&](float fx, float fy) {
            float s = std::sin(heading), k = std::cos(heading);
            return ImVec2(c.x + (fx * k - fy * s) * unit, c.y + (fx * s + fy * k) * unit);
        };
        ImVec2 tip = turn(0, -0.075f), left = turn(-0.05f, 0.055f), back = turn(0, 0.03f),
               right = turn(0.05f, 0.055f);
        ImVec2 outline[4] = {tip, right, back, left};
        list.AddCircleFilled(ImVec2(c.x, c.y), unit * 0.09f, packedColor({1, 1, 1, 0.18f}, alpha), 20);
        // The notched arrow is not convex, so it is split from tip to notch into two triangles,
        // whose two shades suggest a fold.
        list.AddTriangleFilled(tip, right, back, packedColor({1, 0.82f, 0.25f, 1}, alpha));
        list.AddTriangleFilled(tip, back, left, packedColor({1, 0.72f, 0.12f, 1}, alpha));
        list.AddPolyline(outline, 4, packedColor({0.1f, 0.08f, 0.05f, 1}, alpha), ImDrawFlags_Closed, 1.5f);
    }
    list.PopClipRect();
    // North, on the frame's top edge, where the map turns with the truck.
    if (map.rotateWithTarget && map.target) {
        // North turns against the heading: facing 90 degrees, the mark sits on the left edge.
        float n = -map.targetHeading() * kPi / 180.f;
        ImVec2 c(r.x + r.width * 0.5f + std::sin(n) * (r.width * 0.5f - inset - 8),
                 r.y + r.height * 0.5f - std::cos(n) * (r.height * 0.5f - inset - 8));
        list.AddCircleFilled(c, 9, packedColor({0.85f, 0.2f, 0.15f, 1}, alpha), 16);
    }
    list.AddRect(ImVec2(r.x + 1, r.y + 1), ImVec2(r.x + r.width - 1, r.y + r.height - 1),
                 packedColor({1, 1, 1, 0.6f}, alpha), radius, 0, 3);
}

}  // namespace hv
