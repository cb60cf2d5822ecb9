/*
 * Turns the level layouts in the BuildContext into scene objects and enters them in the
 * GameManager's lists. build() goes through the career levels, giving each a spawn pose, a marker
 * and a timer, and then through the parking levels, which get a spawn pose alone. careerLevel()
 * and parkingLevel() both start from levelRoot(), which supplies the LevelInfo, route, goal and
 * props, and then add their own volumes. The context's trucks and cameras and the manager's
 * Canvas1, instruction and tym are read as they stand, so they have to be filled in before build()
 * runs.
 */
#include "scenes/gameplay/LevelBuilder.h"

#include "camera/BlinkingPlane.h"
#include "camera/ObjectBuilderScript.h"
#include "camera/WaterSplash.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/ImpactSound.h"
#include "platform/core/Scene.h"
#include "platform/packages/MinimapItem.h"
#include "platform/packages/Route.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/Puffs.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/TruckSound.h"
#include "play/GameManager.h"
#include "play/GameOverCargo.h"
#include "play/GameOverWater.h"
#include "play/LevelComplete.h"
#include "play/LevelInfo.h"
#include "play/Timer.h"
#include "play/parkingdead.h"
#include "scenes/gameplay/BuildContext.h"
#include "scenes/gameplay/SceneMeshes.h"
#include "scenes/scenery/TerrainField.h"
#include "world/initialscript.h"

namespace gd = gameplaydata;

namespace {

// Yields names such as "level[3]", counted from 0 like the GameManager lists the objects are
// pushed into.
std::string indexed(const char* field, int i) { return std::string(field) + "[" + std::to_string(i) + "]"; }

// A box volume of the layout as a child of `parent`, placed in the world.
hv::GameObject& volume(BuildContext& b, hv::GameObject& parent, const std::string& name, const gd::Box& box,
                       bool trigger) {
    hv::GameObject& o = b.scene.createObject(name, &parent);
    o.transform().setPosition(v3(box.position));
    o.transform().setRotation(hv::Quat::euler(0, box.yaw, 0));
    // The size goes to the collider and not to the object's scale, so children such as the gate
    // posts keep their own measures. A trigger reports what enters it without stopping it; without
    // the flag the box is solid.
    o.addComponent<hv::BoxCollider>(v3(box.size)).setTrigger(trigger);
    return o;
}

void goal(BuildContext& b, hv::GameObject& root, LevelInfo& info, const gd::Box& box) {
    hv::GameObject& g = volume(b, root, "goal", box, true);
    g.addComponent<hv::MinimapItem>().color = {0.2f, 0.9f, 0.3f, 1};
    auto& lc = g.addComponent<LevelComplete>();
    lc.Gameplay = b.gm.Canvas1;
    lc.rotatecam = b.orbit;
    lc.vehicle_cam = b.vehicleCamera;
    lc.truck = b.trucks;
    hv::Vec3 s = v3(box.size);
    // A finish gate over the goal: two posts and a banner.
    auto post = hv::MeshBuilder::box({0.3f, s.y + 1, 0.3f}, {0.9f, 0.9f, 0.9f, 1});
    auto banner = hv::MeshBuilder::box({s.x, 0.8f, 0.1f}, {0.2f, 0.8f, 0.3f, 1});
    // The box is centred on its object, so base is its underside. With a height of 4, base is -2,
    // the posts are 5 tall with their centres at 0.5 and so reach from -2 to 3, and the banner,
    // centred at 2.6, spans 2.2 to 3, level with the post tops.
    float base = -s.y * 0.5f;
    // Both posts share one mesh. The colours were given to the meshes, so the material tint stays
    // white.
    SceneMeshes::child(b.scene, g, "postLeft", post, {1, 1, 1, 1}, {-s.x * 0.5f, base + (s.y + 1) * 0.5f, 0});
    SceneMeshes::child(b.scene, g, "postRight", post, {1, 1, 1, 1}, {s.x * 0.5f, base + (s.y + 1) * 0.5f, 0});
    SceneMeshes::child(b.scene, g, "banner", banner, {1, 1, 1, 1}, {0, base + s.y + 0.6f, 0});
    info.goal = &g;
}

// The level's roads and water are laid by the run's world (scenes/scenery),
// which is there from the first frame; the level adds its own props.
void scenery(BuildContext& b, hv::GameObject& root, const gd::LevelLayout& l) {
    for (const auto& p : l.props) {
        hv::GameObject& o = b.scene.createObject(p.kind, &root);
        o.transform().setPosition(v3(p.position));
        // The yaw has to be set before prop() is called: for a fence that is longer in z, prop()
        // adds a quarter turn to the rotation it finds, and setting the yaw afterwards would wipe
        // that out.
        o.transform().setRotation(hv::Quat::euler(0, p.yaw, 0));
        SceneMeshes::prop(b.scene, o, p.kind, v3(p.size));
    }
}

// Builds what career and parking levels have in common and returns the LevelInfo, through which
// the caller gets back to the root object. The root is not switched off here; the caller does that
// once its own volumes are in.
LevelInfo& levelRoot(BuildContext& b, hv::GameObject& group, const std::string& name,
                     const gd::LevelLayout& l, bool parking, int number, const std::string& file) {
    hv::GameObject& root = b.scene.createObject(name, &group);
    auto& info = root.addComponent<LevelInfo>();
    info.parking = parking;
    info.number = number;
    info.file = file;
    info.countdown = l.countdown;
    // The route as waypoint objects, so that route followers can drive it.
    hv::GameObject& route = b.scene.createObject("route", &root);
    info.route = &route.addComponent<hv::Route>();
    std::vector<hv::Vec3> points;
    for (const auto& p : l.route) points.push_back(v3(p));
    // A layout without waypoints gets a straight route of two points, from the spawn to the centre
    // of the goal, so the route is never empty.
    if (points.empty()) points = {v3(l.spawn.position), v3(l.goal.position)};
    for (std::size_t k = 0; k < points.size(); ++k)
        b.scene.createObject(indexed("waypoint", int(k)), &route).transform().setPosition(points[k]);
    goal(b, root, info, l.goal);
    scenery(b, root, l);
    return info;
}

// The index i counts from 0 while the LevelInfo number counts from 1, so level[0] carries number
// 1. The layouts and file names are read without a range check, so both lists need an entry for
// every i below kLevels.
void careerLevel(BuildContext& b, hv::GameObject& group, int i) {
    GameManager& gm = b.gm;
    const gd::LevelLayout& l = b.career[std::size_t(i)];
    LevelInfo& info =
        levelRoot(b, group, indexed("level", i), l, false, i + 1, b.careerFiles[std::size_t(i)]);
    hv::GameObject& root = info.gameObject();

    for (std::size_t k = 0; k < l.water.size(); ++k) {
        // The water is a trigger, so that a truck or its load sinks into it instead of standing on
        // top.
        hv::GameObject& w = volume(b, root, indexed("water", int(k)), l.water[k], true);
        w.addComponent<GameOverWater>().Gameplay = gm.Canvas1;
        auto& splash =
            w.addComponent<hv::AudioSource>(hv::ClipLibrary::builtin().get(hv::ClipLibrary::kSplash));
        splash.setSpatial(true);
        splash.setDistances(15, 300);
        // The water itself is drawn with the run's world; this marks its
        // surface, where things splash.
        hv::GameObject& surface = b.scene.createObject("surface", &w);
        // x and z come from the volume, but the height is the terrain's common water level: the
        // volume's own y is the middle of a box and need not be where the water shows.
        surface.transform().setPosition(
            {w.transform().position().x, scenery::TerrainField::kWaterLevel, w.transform().position().z});
        w.addComponent<hv::Puffs>(hv::Puffs::splash());
        w.addComponent<WaterSplash>().surface = &surface;
    }
    for (std::size_t k = 0; k < l.cargoGround.size(); ++k) {
        // Unlike the water this box is solid, so a load that falls on it comes to rest there.
        hv::GameObject& g = volume(b, root, indexed("cargoGround", int(k)), l.cargoGround[k], false);
        auto& loss = g.addComponent<GameOverCargo>();
        loss.Gameplay = gm.Canvas1;
        loss.rotatecam = b.orbit;
        loss.vehicle_cam = b.vehicleCamera;
        loss.ss = b.cameraShake;
    }
    root.setActive(false);
    // The roots are pushed in the order of the calls, which is what makes level[i] belong to
    // layout i.
    gm.level.push_back(&root);
}

// The parking counterpart of careerLevel(): it reads the layout's hazards and leaves any water or
// cargoGround entries aside.
void parkingLevel(BuildContext& b, hv::GameObject& group, int i) {
    GameManager& gm = b.gm;
    const gd::LevelLayout& l = b.parking[std::size_t(i)];
    LevelInfo& info =
        levelRoot(b, group, indexed("parking_levels", i), l, true, i + 1, b.parkingFiles[std::size_t(i)]);
    hv::GameObject& root = info.gameObject();
    for (std::size_t k = 0; k < l.hazards.size(); ++k) {
        hv::GameObject& h = volume(b, root, indexed("hazards", int(k)), l.hazards[k], true);
        h.addComponent<parkingdead>().Gameplay = gm.Canvas1;
        hv::Vec3 s = v3(l.hazards[k].size);
        hv::GameObject& look = b.scene.createObject("look", &h);
        // The volume's origin is its centre, while props stand on theirs, so the look goes down by
        // half the height: 1.5 for a volume 3 high.
        look.transform().setLocalPosition({0, -s.y * 0.5f, 0});
        // The volume reaches up to the truck's body; what is seen is a cone
        // or a barrier standing on the ground.
        bool cone = s.x < 1.f && s.z < 1.f;
        // The footprint settles look and sound together, and both sides have to be under 1 for a
        // cone. A box of 0.8 by 0.8 is a cone and knocks; one of 3 by 0.8 is a barrier and
        // crashes.
        auto& hit = h.addComponent<hv::AudioSource>(
            hv::ClipLibrary::builtin().get(cone ? hv::ClipLibrary::kKnock : hv::ClipLibrary::kCrash));
        hit.setSpatial(true);
        hit.setDistances(12, 200);
        h.addComponent<hv::ImpactSound>(hv::TruckSound::kMinImpulse, hv::TruckSound::kFullImpulse);
        SceneMeshes::prop(b.scene, look, cone ? "cone" : "barrier",
                          cone ? hv::Vec3{1, 1, 1} : hv::Vec3{s.x, 1.2f, s.z});
    }
    root.setActive(false);
    gm.parking_levels.push_back(&root);
}

// Makes a bare object that holds a position and a heading. The rotation is about the vertical axis
// alone, so a pose on sloping ground is still level.
hv::GameObject& pose(BuildContext& b, hv::GameObject& group, const std::string& name, const gd::Pose& p) {
    hv::GameObject& o = b.scene.createObject(name, &group);
    o.transform().setPosition(v3(p.position));
    o.transform().setRotation(hv::Quat::euler(0, p.yaw, 0));
    o.setActive(false);
    return o;
}

}  // namespace

void LevelBuilder::build(BuildContext& b) {
    GameManager& gm = b.gm;
    hv::Scene& s = b.scene;
    // The timers all write to this one text. Without a tym object it is null, and the timers are
    // then built with a null txt.
    auto* clockText = gm.tym ? gm.tym->getComponent<hv::Text>() : nullptr;
    auto warning = hv::ClipLibrary::builtin().get(hv::ClipLibrary::kWarning);
    // One disc serves every marker. It is white so that the kMarker tint given to paint() comes
    // through unchanged.
    auto ring = hv::MeshBuilder::cylinder(2.5f, 0.05f, 24, {1, 1, 1, 1});

    hv::GameObject& career = s.createObject("careerLevels");
    career.addComponent<ObjectBuilderScript>();
    hv::GameObject& spawns = s.createObject("spawnPoints");
    hv::GameObject& markers = s.createObject("markers");
    hv::GameObject& timers = s.createObject("timers");
    // Each pass adds one entry to level, spawnPoint, greenmark and timerr, so a single index picks
    // the matching parts from all four. An early exit from the loop body would put them out of
    // step.
    for (int i = 0; i < GameManager::kLevels; ++i) {
        careerLevel(b, career, i);
        const gd::LevelLayout& l = b.career[std::size_t(i)];
        gm.spawnPoint.push_back(&pose(b, spawns, indexed("spawnPoint", i), l.spawn));

        // The marker shows where the level's instruction zone waits: the set-up
        // switches on the current level's one, so that level's zone alone is
        // live (and becomes initialscript::initials).
        hv::GameObject& mark = s.createObject(indexed("greenmark", i), &markers);
        // Raised 3 cm so that a marker laid at ground height does not share a plane with the
        // ground and flicker.
        mark.transform().setPosition(v3(l.marker) + hv::Vec3{0, 0.03f, 0});
        // The marker takes the heading of the spawn, which lays the zone's 10 m side across the
        // starting direction and its 3 m side along it.
        mark.transform().setRotation(hv::Quat::euler(0, l.spawn.yaw, 0));
        SceneMeshes::paint(mark, ring, SceneMeshes::kMarker);
        mark.addComponent<BlinkingPlane>().duration = 0.5f;
        hv::GameObject& zone = s.createObject("initialscript", &mark);
        // The zone is 4 high, so lifting its centre by 2 makes it reach from the marker up to 4
        // above it.
        zone.transform().setLocalPosition({0, 2, 0});
        zone.addComponent<hv::BoxCollider>(hv::Vec3{10, 4, 3}).setTrigger(true);
        zone.addComponent<initialscript>().instruction = gm.instruction;
        // The zone is a child of the marker, so this one switch governs both.
        mark.setActive(false);
        gm.greenmark.push_back(&mark);

        hv::GameObject& t = s.createObject(indexed("timerr", i), &timers);
        auto& timer = t.addComponent<Timer>();
        timer.timeLeft = l.countdown;
        timer.txt = clockText;
        timer.Gameplay = gm.Canvas1;
        auto& beep = t.addComponent<hv::AudioSource>(warning, true, true);
        // The sound is disabled apart from its object, so switching the timer object on does not
        // bring the warning with it; the source has to be enabled separately.
        beep.setEnabled(false);
        t.setActive(false);
        gm.timerr.push_back(&t);
    }

    hv::GameObject& parking = s.createObject("parkingLevels");
    hv::GameObject& parkingSpawns = s.createObject("parkingSpawnPoints");
    for (int i = 0; i < GameManager::kParkingLevels; ++i) {
        parkingLevel(b, parking, i);
        // parkingLevel() has just pushed the root for i, so spawnPointparking and parking_levels
        // stay matched by index.
        gm.spawnPointparking.push_back(
            &pose(b, parkingSpawns, indexed("spawnPointparking", i), b.parking[std::size_t(i)].spawn));
    }
}
