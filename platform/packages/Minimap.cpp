/*
 * Computes what a minimap should show from positions in the scene. toMap() turns a world point
 * into view coordinates around the target, and points() and roads() pass the scene's items and
 * road strips through it. Results are not cached: both search the scene again on every call.
 * setCurrentItem() and hideCurrentItemMarker() keep the marker flag and pass it on to itemMarker
 * when there is one.
 */
#include "platform/packages/Minimap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/packages/MinimapItem.h"
#include "platform/packages/MinimapRoad.h"

namespace hv {

// A null item hides the marker as well.
void Minimap::setCurrentItem(GameObject* item) {
    currentItem = item;
    m_markerVisible = item != nullptr;
    if (itemMarker) itemMarker->setActive(m_markerVisible);
}

void Minimap::hideCurrentItemMarker() {
    m_markerVisible = false;
    if (itemMarker) itemMarker->setActive(false);
}

float Minimap::targetHeading() const {
    if (!target) return 0;
    Vec3 f = target->transform().forward();
    // x comes before z so that +Z is 0 and +X is 90; -X gives -90, returned as 270.
    float deg = std::atan2(f.x, f.z) * 180.f / 3.14159265f;
    return deg < 0 ? deg + 360.f : deg;
}

Vec2 Minimap::toMap(Vec3 world) const {
    Vec3 centre = target ? target->transform().position() : Vec3{};
    float dx = world.x - centre.x, dz = world.z - centre.z;
    if (rotateWithTarget && target) {
        // Turn the offset into the target's frame: its forward becomes up.
        float a = -targetHeading() * 3.14159265f / 180.f;
        // With heading 90, c = 0 and s = -1, so an offset of (10, 0) becomes (0, 10), straight up.
        float c = std::cos(a), s = std::sin(a);
        float rx = dx * c + dz * s, rz = -dx * s + dz * c;
        dx = rx;
        dz = rz;
    }
    float r = std::max(1.f, viewRadius);
    // Map y grows downwards, hence the minus: with radius 120, a point 60 m ahead lands at y =
    // 0.25.
    return {0.5f + 0.5f * dx / r, 0.5f - 0.5f * dz / r};
}

// The result is not clamped, so points outside the level fall outside 0..1.
Vec2 Minimap::toWorldMap(Vec3 world) const {
    float w = std::max(1e-3f, worldMax.x - worldMin.x), h = std::max(1e-3f, worldMax.y - worldMin.y);
    return {(world.x - worldMin.x) / w, 1.f - (world.z - worldMin.y) / h};
}

std::vector<Minimap::MapPoint> Minimap::points() const {
    std::vector<MapPoint> out;
    auto add = [&](Vec3 world, Color color, const std::string& icon, bool current) {
        MapPoint p;
        p.position = toMap(world);
        // Tested before the clamp, after which every point would seem to be in view.
        p.inView = p.position.x >= 0 && p.position.x <= 1 && p.position.y >= 0 && p.position.y <= 1;
        p.position = {clamp01(p.position.x), clamp01(p.position.y)};
        p.color = color;
        p.icon = icon;
        p.current = current;
        out.push_back(p);
    };
    for (MinimapItem* item : scene().findObjectsOfType<MinimapItem>())
        add(item->transform().position(), item->color, item->icon, false);
    // currentItemMarkerVisible() also rules out a null currentItem, so it has to stand first.
    if (currentItemMarkerVisible() && currentItem->activeInHierarchy())
        add(currentItem->transform().position(), {1, 0.2f, 0.2f, 1}, "current", true);
    return out;
}

std::vector<Minimap::MapRoad> Minimap::roads() const {
    std::vector<MapRoad> out;
    // The view is two radii across: a road 8 m wide at radius 120 gets 8 / 240, about 0.033.
    float span = 2 * std::max(1.f, viewRadius);
    for (MinimapRoad* road : scene().findObjectsOfType<MinimapRoad>()) {
        if (!road->enabled()) continue;
        MapRoad m{toMap(road->startPoint()), toMap(road->endPoint()), road->width / span};
        // Off the view when both ends lie beyond the same edge (a cheap
        // test that keeps every strip crossing the view).
        float pad = m.width;
        bool off = (m.from.x < -pad && m.to.x < -pad) || (m.from.x > 1 + pad && m.to.x > 1 + pad) ||
                   (m.from.y < -pad && m.to.y < -pad) || (m.from.y > 1 + pad && m.to.y > 1 + pad);
        if (!off) out.push_back(m);
    }
    return out;
}

void Minimap::reflect(Reflector& r) {
    r.field("markerVisible", [this] { return FieldValue{currentItemMarkerVisible()}; });
    r.field("roadsInView", [this] { return FieldValue{int(roads().size())}; });
    auto op = r.ops(*this);
    op("hideCurrentItemMarker", &Minimap::hideCurrentItemMarker);
}

// Pointers are passed on even when null, so `map` has to accept null.
void Minimap::remapReferences(const std::function<GameObject*(GameObject*)>& map) {
    target = map(target);
    currentItem = map(currentItem);
    itemMarker = map(itemMarker);
    view = map(view);
}

}  // namespace hv
