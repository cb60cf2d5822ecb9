/*
 * Hangs an OutOfBounds on both environment roots and on the level roots that have bounds of their
 * own, and a LooseCargo on the cargo holder. areaOf() turns a layout box into a turned rectangle
 * with a floor height, and edge() attaches it.
 */
#include "scenes/gameplay/RunLimits.h"

#include "platform/core/GameObject.h"
#include "play/GameManager.h"
#include "play/LooseCargo.h"
#include "play/OutOfBounds.h"
#include "scenes/gameplay/BuildContext.h"

namespace gd = gameplaydata;

namespace {

OutOfBounds::Area areaOf(const gd::Box& box, float inset, float floor) {
    OutOfBounds::Area a;
    a.centre = v3(box.position);
    // The layout gives full sizes, the area half ones: a ground 200 wide with an inset of 10 gives
    // a halfX of 90.
    a.halfX = box.size[0] * 0.5f - inset;
    a.halfZ = box.size[2] * 0.5f - inset;
    a.yaw = box.yaw;
    a.floor = floor;
    return a;
}

void edge(BuildContext& b, hv::GameObject* root, const OutOfBounds::Area& area) {
    // A root that was not built is passed over and gets no limit.
    if (!root) return;
    auto& limit = root->addComponent<OutOfBounds>();
    limit.area = area;
    limit.Gameplay = b.gm.Canvas1;
}

}  // namespace

void RunLimits::build(BuildContext& b) {
    GameManager& gm = b.gm;
    const gd::World& world = b.config.world;
    edge(b, gm.Env, areaOf(world.ground, world.bank[0], world.floor));
    const gd::World& yard = b.config.parkingWorld;
    edge(b, gm.parkingEnv, areaOf(yard.ground, yard.bank[0], yard.floor));
    // Levels with bounds of their own, tighter than their world's.
    for (std::size_t i = 0; i < b.career.size() && i < gm.level.size(); ++i)
        if (gd::hasOwnBounds(b.career[i])) edge(b, gm.level[i], areaOf(b.career[i].bounds, 0, world.floor));
    // Layouts and roots pair up by index, so the loop stops at the shorter list.
    for (std::size_t i = 0; i < b.parking.size() && i < gm.parking_levels.size(); ++i)
        if (gd::hasOwnBounds(b.parking[i]))
            edge(b, gm.parking_levels[i], areaOf(b.parking[i].bounds, 0, yard.floor));

    if (gm.cargo) {
        auto& loose = gm.cargo->addComponent<LooseCargo>();
        loose.Gameplay = gm.Canvas1;
        loose.rotatecam = b.orbit;
        loose.vehicle_cam = b.vehicleCamera;
        loose.ss = b.cameraShake;
        loose.floor = world.floor;
    }
}
