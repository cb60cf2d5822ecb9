/*
 * Tests the root of the player's truck against the area each frame until it is outside, then stays
 * in the ending: the truck is frozen once, while the display and fade steps repeat until the run
 * is reported.
 */
#include "play/OutOfBounds.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

bool OutOfBounds::Area::outside(hv::Vec3 p) const {
    if (p.y < floor) return true;
    // Undoing the yaw lets plain half-lengths decide. With yaw 90, halfX 10 and halfZ 50, a point
    // 30 along world x has a local z of size 30 and is inside.
    hv::Vec3 local = hv::Quat::euler(0, yaw, 0).inverse() * (p - centre);
    return std::abs(local.x) > halfX || std::abs(local.z) > halfZ;
}

void OutOfBounds::awake() {
    once = false;
    out = 0;
}

void OutOfBounds::update() {
    if (once) return;
    if (out != 1) {
        // The truck is looked up again only when the one seen last is gone.
        if (!m_player || !m_player->activeInHierarchy()) m_player = scene().findWithTag("Player");
        hv::GameObject* player = m_player;
        if (!player || !area.outside(player->root()->transform().position())) return;
        // From here the area is not tested again, even if the truck would be back inside.
        out = 1;
        hv::Vec3 at = player->root()->transform().position();
        hv::Log::info("the truck left the road at (" + std::to_string(int(at.x)) + ", " +
                      std::to_string(int(at.y)) + ", " + std::to_string(int(at.z)) + ")");
        freeze(*player);
    }
    hideDisplay();
    if (darkEnough(kThreshold)) report();
}

void OutOfBounds::reflect(hv::Reflector& r) {
    r.field("once", once);
    r.field("out", out);
}
