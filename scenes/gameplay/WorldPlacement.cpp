/*
 * Puts the interactive pieces of the layout files into the levels that already stand in the scene.
 * First come the parts that levels share: the fuel display, the trucks' route followers and the
 * cutscene sounds. Then each level root gets its own pieces from its file, mostly a trigger zone
 * with a script whose fields are wired to cameras, sounds, interface objects or the game manager's
 * objects. The pieces hang below the level's root and so belong to that level. Trucks, driving
 * canvas, skies, weather and cargo must be in the build context or the game manager beforehand,
 * since their pointers are read while placing.
 */
#include "scenes/gameplay/WorldPlacement.h"

#include <string>

#include "camera/CameraCollision.h"
#include "camera/Cameraon2.h"
#include "camera/Cameraon3.h"
#include "camera/cameraon.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/Scene.h"
#include "platform/packages/MinimapItem.h"
#include "platform/packages/Route.h"
#include "platform/packages/RouteFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshInstances.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DrawnWheels.h"
#include "platform/vehicle/VehicleLights.h"
#include "play/GameManager.h"
#include "scenes/gameplay/BuildContext.h"
#include "scenes/gameplay/SceneMeshes.h"
#include "scenes/gameplay/WorldLayout.h"
#include "scenes/models/CarModel.h"
#include "scenes/models/FigureModel.h"
#include "world/BosstArea.h"
#include "world/DropBox.h"
#include "world/Fuel.h"
#include "world/Traffic2.h"
#include "world/TrafficCar.h"
#include "world/TrafficDetector.h"
#include "world/TrafficGenerator.h"
#include "world/cutsc.h"
#include "world/destroyman.h"
#include "world/finddistance.h"
#include "world/initialscript.h"
#include "world/pumpscript.h"
#include "world/rainon.h"
#include "world/snowon.h"

namespace wl = worldlayout;

namespace {

hv::Quat yaw(float degrees) { return hv::Quat::euler(0, degrees, 0); }
std::string indexed(const char* name, std::size_t i) {
    return std::string(name) + "[" + std::to_string(i) + "]";
}

// Keeps the order and the number of points, so an index in the file is also the index in the
// result.
std::vector<hv::Vec3> points(const std::vector<wl::Vec>& route) {
    std::vector<hv::Vec3> out;
    for (const auto& p : route) out.push_back(v3(p));
    return out;
}

// A trigger box of the layout below `parent`, placed in the world.
hv::GameObject& zone(hv::Scene& s, hv::GameObject* parent, const std::string& name, const wl::Box& box) {
    hv::GameObject& o = s.createObject(name, parent);
    o.transform().setPosition(v3(box.position));
    o.transform().setRotation(yaw(box.yaw));
    o.addComponent<hv::BoxCollider>(v3(box.size)).setTrigger(true);
    return o;
}

// A small view on the screen's left, between the minimap and the steering
// pads, where no button is, drawn over the driving view.
hv::Camera& cornerView(hv::GameObject& o) {
    auto& cam = o.addComponent<hv::Camera>();
    // One above the scripted drive's camera, which has depth 2, so the corner view keeps its place
    // during a drive.
    cam.setDepth(3);
    cam.setViewport({0.016f, 0.42f, 0.25f, 0.25f});
    // A glance at the road near by: what lies farther is too small to see in
    // the corner, and leaving it out keeps the extra view cheap.
    cam.setClipPlanes(0.3f, 150);
    return cam;
}

hv::GameObject& roadsideCamera(hv::Scene& s, hv::GameObject& parent, const std::string& name,
                               const wl::Pose& at, float height) {
    // The height is added to the pose, so a pose at y = 2 with height 6 puts the camera at y = 8.
    // The object is left active, because a level starts with its roadside view showing; the chase
    // view that replaces it is the one switched off.
    hv::GameObject& o = s.createObject(name, &parent);
    o.transform().setPosition(v3(at.position) + hv::Vec3{0, height, 0});
    o.transform().setRotation(hv::Quat::euler(20, at.yaw, 0));
    cornerView(o);
    return o;
}

// --- Pieces shared by every level ------------------------------------------

// The scripted drive carries the truck on its route follower, which stays
// off until a drive starts.
void truckFollowers(BuildContext& b, const wl::WorldConfig& cfg) {
    for (hv::GameObject* t : b.trucks) {
        // Empty slots are passed over, and a truck that already has a follower keeps it with its
        // own settings instead of getting a second one.
        if (!t || t->getComponent<hv::RouteFollower>()) continue;
        auto& f = t->addComponent<hv::RouteFollower>();
        f.speed = cfg.driveSpeed;
        f.turnSpeed = 90;
        f.setEnabled(false);
    }
}

void cutsceneSounds(BuildContext& b) {
    if (!b.gm.cutscne) return;
    hv::Scene& s = b.scene;
    hv::GameObject& o = s.createObject("cutsc", b.gm.cutscne);
    auto& c = o.addComponent<cutsc>();
    const auto& clips = hv::ClipLibrary::builtin();
    // Each sound gets a child object of its own, so the script can address the two sources
    // separately.
    c.audi1 = &s.createObject("audi1", &o).addComponent<hv::AudioSource>(clips.get(hv::ClipLibrary::kClick));
    c.audi3 = &s.createObject("audi3", &o).addComponent<hv::AudioSource>(clips.get(hv::ClipLibrary::kEngine));
}

// The gauge's refill indicator, the dry-tank offer and the controls the
// fuel-out hides, on the driving canvas with the gauge.
void fuelHud(BuildContext& b) {
    Fuel* fuel = b.gm._fuel;
    // The display needs both the tank and the driving canvas. Without either of them nothing is
    // built and the tank's interface fields stay as they were.
    if (!fuel || !b.gm.Canvas1) return;
    UiKit& ui = b.ui;
    hv::GameObject& c = *b.gm.Canvas1;
    auto& indicator = ui.image(c, "fuelimage", UiKit::kTopLeft, {170, 62}, {250, 8}, {0.3f, 0.9f, 0.4f, 1});
    // The image is disabled, not its object, so whoever shows it must enable the component.
    indicator.setEnabled(false);
    fuel->fuelimage = &indicator;
    // Found by name on the canvas, so the steering controls must have been built before this runs.
    fuel->controller = c.find("CommonOnScreenControl");

    hv::GameObject& offer = ui.panel(c, "refillFuel", {640, 380}, false);
    ui.label(offer, "title", "Out of fuel!", UiKit::kCentre, {0, -120}, {600, 60}, 36);
    ui.label(offer, "price", "Refill the tank for 100 coins?", UiKit::kCentre, {0, -55}, {600, 50}, 26);
    hv::GameObject* panel = &offer;
    // Paying takes the offer away; with too few coins it stays up.
    auto& refill = ui.button(offer, "FuelFill", "Refill (100)", UiKit::kCentre, {-120, 40},
                             [pay = hv::OpCall(*fuel, "FuelFill"), fuel, panel] {
                                 // The order matters: refil is read after the payment call, so the
                                 // panel closes on the outcome of this very click. The callback
                                 // holds plain pointers to the tank and the panel, which must live
                                 // as long as the button.
                                 pay();
                                 if (fuel->refil) panel->setActive(false);
                             });
    // These two buttons need no wrapper: their name is the operation called on the tank, including
    // the argument in brackets for the video offer.
    auto& no = ui.button(offer, "no", "No", UiKit::kCentre, {120, 40}, *fuel);
    ui.button(offer, "show_Rewarded_Video_AD(0)", "Watch a video", UiKit::kCentre, {0, 125}, *fuel,
              {460, 64});
    // Refill has the focus when the offer opens, and the back key presses No. Both buttons must
    // exist by now.
    UiKit::focus(offer, &refill, &no);
    fuel->refillFuel = &offer;
}

// --- Pieces of one level ---------------------------------------------------

struct Level {
    // These are references, so a Level must not outlive the placeLevel call that made it. It
    // spares the piece builders three separate arguments.
    BuildContext& b;
    const wl::WorldConfig& cfg;
    hv::GameObject& root;
    hv::Scene& s() { return b.scene; }
};

std::shared_ptr<hv::AudioClip> carEngine() {
    // Synthesised once, on the first call, and then shared by the car templates, which differ in
    // pitch and not in clip.
    static const auto clip = hv::ClipSynth::engineIdle("carEngine", {4, 1200, 0.85f, 0.1f});
    return clip;
}

// Every kind of car in every paint: a car takes one by its name.
const std::vector<TrafficCar::Look>& carLooks() {
    // Static because callers get a reference to it, and because the meshes then have to be
    // gathered just once.
    static const std::vector<TrafficCar::Look> looks = [] {
        std::vector<TrafficCar::Look> all;
        for (int k = 0; k < CarModel::kKinds; ++k)
            for (int p = 0; p < CarModel::kPaints; ++p) {
                auto kind = CarModel::Kind(k);
                const CarModel::Layout& l = CarModel::layout(kind);
                // Kinds are the outer loop and paints the inner one, so a look's index is k *
                // kPaints + p. Were there 4 paints, kind 2 in paint 1 would stand at 2 * 4 + 1 =
                // 9. Changing the order of the loops changes which look an index means.
                all.push_back({CarModel::body(kind, p),
                               CarModel::lamps(kind),
                               CarModel::wheel(),
                               {l.width, l.height, l.length},
                               l.frontAxle,
                               l.wheelbase,
                               l.track,
                               l.wheelRadius});
            }
        return all;
    }();
    return looks;
}

hv::GameObject& carTemplate(Level& l, const std::string& name, const std::vector<wl::Vec>& route) {
    // Builds a whole car and leaves it inactive below the level's root, for a TrafficGenerator or
    // Traffic2 to hold as its car. The route belongs to the car, so spawn points with different
    // routes need a template each.
    hv::Scene& s = l.s();
    hv::Vec3 size = v3(l.cfg.trafficCarSize);
    hv::GameObject& car = s.createObject(name, &l.root);
    car.setTag("Traffic Car");
    auto& body = car.addComponent<hv::Rigidbody>();
    body.setMass(1200);
    body.setKinematic(true);  // carried by its route, pushing what it meets
    // The box is raised by half its height so that it stands on the car's origin: with the
    // built-in height of 1.5 it reaches from 0 to 1.5 and not from -0.75 to 0.75. The route points
    // can therefore lie on the road surface.
    car.addComponent<hv::BoxCollider>(size).setCenter({0, size.y * 0.5f, 0});
    auto& follower = car.addComponent<hv::RouteFollower>();
    follower.speed = l.cfg.trafficSpeed;
    follower.turnSpeed = 120;
    follower.setPoints(points(route));
    // Its looks: the body, the lamps and the wheels take the meshes of the
    // look the car picks on its first frame.
    const auto& looks = carLooks();
    car.addComponent<TrafficCar>().looks = looks;
    // Every call makes a new material, so a change to one template's paint does not show on
    // another template.
    auto plain = [](const char* n, hv::Material::Shading shading) {
        auto m = std::make_shared<hv::Material>(n);
        m->setShading(shading);
        return m;
    };
    s.createObject("body", &car)
        .addComponent<hv::MeshRenderer>(looks[0].body, plain("paint", hv::Material::Shading::Lit));
    hv::GameObject& lamps = s.createObject("lamps", &car);
    auto lens = plain("lamps", hv::Material::Shading::Unlit);
    lens->setMainTexture(hv::VehicleLights::palette());
    // The first look merely gives the renderers a valid mesh to start with. The lamps cast no
    // shadow, as they are light and not bodywork.
    lamps.addComponent<hv::MeshRenderer>(looks[0].lamps, lens).setCastShadows(false);
    lamps.addComponent<hv::VehicleLights>();
    hv::GameObject& wheels = s.createObject("wheels", &car);
    // Beyond kFarWheelMetres the simpler wheel mesh is drawn, which matters with four wheels on
    // every car in a line.
    wheels.addComponent<hv::MeshInstances>(looks[0].wheel, plain("tyres", hv::Material::Shading::Lit))
        .setLod(CarModel::farWheel(), CarModel::kFarWheelMetres);
    wheels.addComponent<hv::DrawnWheels>();
    // Each car hums on its own note, so that a line of them is not one tone.
    auto& hum = s.createObject("engineHum", &car).addComponent<hv::AudioSource>(carEngine(), true, true);
    hum.setSpatial(true);
    hum.setDistances(5, 110);
    hum.setVolume(0.55f);
    // The remainder runs from 0 to 6, so the pitch lies between 1.3 and 1.6; a remainder of 3
    // gives 1.45. The same name gives the same pitch within a run.
    hum.setPitch(1.3f + 0.05f * float(std::hash<std::string>{}(name) % 7));
    // Comes last, after the components are in place, and keeps the template itself off the road.
    car.setActive(false);
    return car;
}

void pump(Level& l, const wl::Box& box, std::size_t i) {
    hv::Scene& s = l.s();
    hv::GameObject& z = zone(s, &l.root, indexed("pump", i), box);
    z.addComponent<hv::MinimapItem>().icon = "fuel";
    auto& p = z.addComponent<pumpscript>();
    auto& sound =
        z.addComponent<hv::AudioSource>(hv::ClipLibrary::builtin().get(hv::ClipLibrary::kPump), true);
    sound.setSpatial(true);
    sound.setDistances(8, 120);
    // The bar on the driving canvas, shown while the pump is in use, with
    // what it costs on the same dark plate, clear above the speedometer.
    if (hv::GameObject* hud = l.b.gm.Canvas1) {
        // Interface y points down, so -202 from the bottom edge is upwards: the 64 pixel plate
        // covers 170 to 234 pixels above that edge.
        hv::GameObject& holder = l.b.ui.rect(*hud, "imgparent", UiKit::kBottom, {0, -202}, {380, 64});
        holder.addComponent<hv::Image>(hv::Color{0.1f, 0.1f, 0.1f, 0.8f});
        // Bar and price share the plate without touching. The bar covers 6 to 26 below the plate's
        // middle, the price 29 above to 1 below, and the plate itself reaches 32 either way.
        auto& bar = l.b.ui.image(holder, "img", UiKit::kCentre, {0, 16}, {350, 20}, {0.95f, 0.7f, 0.1f, 1});
        bar.setFillAmount(0);
        // What it costs, so that the charge is never a surprise.
        l.b.ui.label(holder, "price", "Refuelling: " + std::to_string(pumpscript::kPrice) + " coins",
                     UiKit::kCentre, {0, -14}, {360, 30}, 22);
        // Bar and plate are switched off separately, so both have to be switched on for the bar to
        // show.
        bar.setEnabled(false);
        holder.setActive(false);
        p.img = &bar;
        p.imgparent = &holder;
    }
    // A zone's position is the middle of its box, so its floor lies at -size.y / 2. With a 6 x 5 x
    // 8 zone the dispenser's middle is at x = 3 - 0.5 = 2.5 and y = -2.5 + 1 = -1.5, which stands
    // its two metres on the floor just inside the edge. The canopy hangs at y = 1.5, four metres
    // above that floor.
    hv::Vec3 size = v3(box.size);
    SceneMeshes::child(s, z, "dispenser", hv::MeshBuilder::box({0.8f, 2.0f, 0.6f}), {0.85f, 0.15f, 0.1f, 1},
                       {size.x * 0.5f - 0.5f, -size.y * 0.5f + 1.0f, 0});
    SceneMeshes::child(s, z, "canopy", hv::MeshBuilder::box({size.x, 0.2f, size.z}), {0.9f, 0.9f, 0.9f, 1},
                       {0, -size.y * 0.5f + 4.0f, 0});
}

// A drop point keeps the level's goal closed until the truck has been there.
void dropPoint(Level& l, const wl::DropPoint& d, std::size_t i) {
    hv::Scene& s = l.s();
    hv::GameObject& z = zone(s, &l.root, indexed("dropPoint", i), d.zone);
    z.addComponent<hv::MinimapItem>().icon = "drop";
    auto& drop = z.addComponent<DropBox>();
    // The goal is found by name below the level's root, so the level's markers must be built
    // before its drop points. A level without a goal still gets its zone and its hint.
    drop.levelCompleteBox = l.root.find("goal");
    if (drop.levelCompleteBox) drop.levelCompleteBox->setActive(false);
    if (l.b.gm._fuel) drop.fuel = &l.b.gm._fuel->gameObject();
    hv::GameObject& hint = l.b.ui.canvas(indexed("refuelHint", i), 1, true);
    // Moved below the level's root so that the hint comes and goes with its level and not with the
    // whole scene.
    hint.setParent(&l.root, false);
    drop.refuelTxt =
        &l.b.ui.label(hint, "refuelTxt", d.hint, UiKit::kTop, {0, 150}, {700, 50}, 28).gameObject();
    // The pad is 0.05 thick and its middle lies 0.03 above the zone's floor, which leaves 0.005
    // beneath it. That small gap keeps it from flickering against ground at the same height.
    hv::Vec3 size = v3(d.zone.size);
    SceneMeshes::child(s, z, "pad", hv::MeshBuilder::box({size.x, 0.05f, size.z}), {0.95f, 0.8f, 0.2f, 0.8f},
                       {0, -size.y * 0.5f + 0.03f, 0});
}

void trafficLoop(Level& l, const wl::TrafficLoop& t, std::size_t k) {
    hv::Scene& s = l.s();
    // The first loop has no number and the second starts at 2: k = 0 gives "trafficGenerator", k =
    // 1 gives "trafficGenerator2".
    std::string suffix = k ? std::to_string(k + 1) : "";
    // Its roads are laid with the world's (scenes/scenery).

    hv::GameObject& g = s.createObject("trafficGenerator" + suffix, &l.root);
    g.transform().setPosition(v3(t.generator.pose.position));
    g.transform().setRotation(yaw(t.generator.pose.yaw));
    // The generator just holds the car; the road to drive is stored in the car's own follower.
    g.addComponent<TrafficGenerator>().trafficCar = &carTemplate(l, "trafficCar" + suffix, t.generator.route);

    for (std::size_t i = 0; i < t.traffic2.size(); ++i) {
        const wl::Spawn& sp = t.traffic2[i];
        std::string n = i ? std::to_string(i + 1) : "";
        hv::GameObject& o = s.createObject("traffic2" + suffix + n, &l.root);
        o.transform().setPosition(v3(sp.pose.position));
        o.transform().setRotation(yaw(sp.pose.yaw));
        o.addComponent<Traffic2>().trafiic = &carTemplate(l, "trafiic" + suffix + n, sp.route);
    }
    // Nothing here ties the detector to the spawn points. The routes in the layout file have to
    // lead into this box for the cars to meet it.
    zone(s, &l.root, "trafficDetector" + suffix, t.detector).addComponent<TrafficDetector>();
}

void weatherZones(Level& l, const wl::LevelPieces& p) {
    // The zones take what the manager holds at this moment, so skies, rain and snow must be built
    // first. Zones of one kind share a single weather object instead of having one each.
    GameManager& gm = l.b.gm;
    for (std::size_t i = 0; i < p.rain.size(); ++i) {
        auto& z = zone(l.s(), &l.root, indexed("rainZone", i), p.rain[i]).addComponent<rainon>();
        z.skybox = gm.skybox;
        z.rain = gm.rain;
    }
    for (std::size_t i = 0; i < p.snow.size(); ++i) {
        auto& z = zone(l.s(), &l.root, indexed("snowZone", i), p.snow[i]).addComponent<snowon>();
        z.skybox = gm.skybox;
        z.snow = gm.snow;
    }
}

// A walker on the roadside, shown only near the truck: the holder keeps the
// distance check, the walker below it is what gets hidden and knocked over.
void pedestrian(Level& l, const wl::Pedestrian& p, std::size_t i) {
    hv::Scene& s = l.s();
    hv::GameObject& holder = s.createObject(indexed("pedestrian", i), &l.root);
    auto route = points(p.route);
    // The route needs at least two points, both for this first one and for the way back built
    // below. The holder stays here while the walker moves, since the follower sits on the walker.
    holder.transform().setPosition(route.front());
    hv::GameObject& man = s.createObject("man", &holder);
    man.transform().setPosition(route.front());
    holder.addComponent<finddistance>().man = &man;

    // Light and upright: a hit throws the walker, not the truck.
    auto& body = man.addComponent<hv::Rigidbody>();
    body.setMass(1);
    body.setConstraints(hv::RigidbodyConstraints::FreezeRotation);
    auto& shape = man.addComponent<hv::CapsuleCollider>(0.3f, 1.8f);
    // Raised by half the height, so the capsule reaches from the feet at 0 to 1.8 and the walker's
    // origin can follow the ground.
    shape.setCenter({0, 0.9f, 0});
    auto walk = hv::AnimationClip::make("walk", 1.0f, true);
    man.addComponent<hv::Animation>(walk, true);
    auto& follower = man.addComponent<hv::RouteFollower>();
    follower.speed = l.cfg.pedestrianSpeed;
    follower.loop = true;
    // The way back is the route reversed without its two ends: A B C D becomes A B C D C B, and
    // looping leads to A again. With the ends kept, D and A would each come twice in a row. Two
    // points need nothing added. The points are read from route and not from the list being
    // extended, as inserting a vector into itself would break its iterators.
    std::vector<hv::Vec3> toAndFro = route;
    toAndFro.insert(toAndFro.end(), route.rbegin() + 1, route.rend() - 1);
    follower.setPoints(toAndFro);

    auto& knock = man.addComponent<destroyman>();
    knock.hitsound =
        &man.addComponent<hv::AudioSource>(hv::ClipLibrary::builtin().get(hv::ClipLibrary::kHit));
    // The walk clip is made to loop, while the fall lasts 1.2 seconds and is made without the loop
    // flag.
    knock.anim2 = hv::AnimationClip::make("fall", 1.2f);

    // The walker's index is shifted by a number from the level's name, so neighbours get different
    // numbers and levels need not start with the same figure. With a shift of 5, the first three
    // walkers get 5, 6 and 7.
    FigureModel::dress(s, man, int(i) + int(std::hash<std::string>{}(l.root.name()) % 7));
}

void cameraSwap(Level& l, const wl::CameraSwap& c, std::size_t i) {
    hv::Scene& s = l.s();
    auto& swap = zone(s, &l.root, indexed("cameraSwap", i), c.zone).addComponent<cameraon>();
    // Both views use the same corner of the screen, so the chase view appears exactly where the
    // roadside view was.
    swap.cmera2 = &roadsideCamera(s, l.root, "cmera2", c.roadside, c.height);
    hv::GameObject& chase = s.createObject("cmera", &l.root);
    cornerView(chase);
    auto& follow = chase.addComponent<CameraCollision>();
    follow.followDistance = 9;
    follow.followHeight = 4;
    follow.smoothedFollow = true;
    // Starts switched off so that the two corner views do not draw over each other before the
    // swap.
    chase.setActive(false);
    swap.cmera = &chase;
}

void scriptedDrive(Level& l, const wl::ScriptedDrive& d, std::size_t i) {
    hv::Scene& s = l.s();
    auto& drive = zone(s, &l.root, indexed("scriptedDrive", i), d.zone).addComponent<Cameraon2>();
    hv::GameObject& view = s.createObject("driveCamera", &l.root);
    // No viewport is set, unlike the corner views. The camera stays inactive until a drive needs
    // it, so its depth does not matter during normal driving.
    view.addComponent<hv::Camera>().setDepth(2);
    auto& follow = view.addComponent<CameraCollision>();
    follow.followDistance = 14;
    follow.followHeight = 7;
    follow.smoothedFollow = true;
    view.setActive(false);
    drive.cmera = &view;
    drive.cmeravehicle = l.b.vehicleCamera;
    // Bounded by both lists, so a shorter truck list leaves the remaining slots as they are
    // instead of reading past its end.
    for (std::size_t t = 0; t < drive.truck.size() && t < l.b.trucks.size(); ++t)
        drive.truck[t] = l.b.trucks[t];
    drive.wood = l.b.gm.cargoObjects;

    hv::GameObject& holder = s.createObject("routeHolder", &l.root);
    drive.routeHolder = &holder.addComponent<hv::Route>();
    auto route = points(d.route);
    // The route is laid out as child objects in driving order, waypoint[0] first. Inserting a
    // point means renumbering those after it, which happens by itself as the names come from the
    // index.
    for (std::size_t k = 0; k < route.size(); ++k)
        s.createObject(indexed("waypoint", k), &holder).transform().setPosition(route[k]);
}

void fadeZone(Level& l, const wl::FadeZone& f, std::size_t i) {
    // The zone is given the roadside camera directly. That camera is built active, which is what
    // gives the fade something to hide.
    hv::Scene& s = l.s();
    zone(s, &l.root, indexed("fadeZone", i), f.zone).addComponent<Cameraon3>().camera =
        &roadsideCamera(s, l.root, "camera", f.roadside, f.height);
}

void placeLevel(BuildContext& b, const wl::WorldConfig& cfg, hv::GameObject* root, bool parking, int number) {
    // A slot without a level root is skipped before its file is even opened.
    if (!root) return;
    // No error string is passed, so a refused or absent file simply gives empty lists here, and
    // the level is played without these pieces.
    wl::LevelPieces p = wl::loadLevel(wl::levelFile(parking, number));
    Level l{b, cfg, *root};
    // A parking level's own instruction zone: the career levels' ones are on
    // their markers, and only one zone may be live in a run.
    for (const wl::Box& z : p.instructionZones)
        zone(b.scene, root, "initialscript", z).addComponent<initialscript>().instruction = b.gm.instruction;
    // Indices count within one kind and one level, so pump[0] can occur below several roots. Look
    // such a piece up below its level and not in the whole scene.
    for (std::size_t i = 0; i < p.pumps.size(); ++i) pump(l, p.pumps[i], i);
    for (std::size_t i = 0; i < p.dropPoints.size(); ++i) dropPoint(l, p.dropPoints[i], i);
    for (std::size_t i = 0; i < p.traffic.size(); ++i) trafficLoop(l, p.traffic[i], i);
    weatherZones(l, p);
    for (std::size_t i = 0; i < p.pedestrians.size(); ++i) pedestrian(l, p.pedestrians[i], i);
    for (std::size_t i = 0; i < p.boost.size(); ++i)
        zone(b.scene, root, indexed("boostArea", i), p.boost[i]).addComponent<BosstArea>();
    for (std::size_t i = 0; i < p.cameraSwaps.size(); ++i) cameraSwap(l, p.cameraSwaps[i], i);
    for (std::size_t i = 0; i < p.scriptedDrives.size(); ++i) scriptedDrive(l, p.scriptedDrives[i], i);
    for (std::size_t i = 0; i < p.fades.size(); ++i) fadeZone(l, p.fades[i], i);
}

}  // namespace

void WorldPlacement::place(BuildContext& b) {
    // Read once and handed to every level, so that traffic, walkers and drives keep the same pace
    // throughout. The shared pieces come before the levels.
    wl::WorldConfig cfg = wl::loadConfig(wl::worldFile());
    fuelHud(b);
    truckFollowers(b, cfg);
    cutsceneSounds(b);
    // Slots count from 0 and files from 1: slot 0 takes career_01.json or, in the loop below,
    // parking_01.json. Removing a level from the middle of a list would therefore give the later
    // ones other files.
    for (std::size_t i = 0; i < b.gm.level.size(); ++i) placeLevel(b, cfg, b.gm.level[i], false, int(i + 1));
    for (std::size_t i = 0; i < b.gm.parking_levels.size(); ++i)
        placeLevel(b, cfg, b.gm.parking_levels[i], true, int(i + 1));
}
