#include "scenes/gameplay/WorldBuilder.h"

#include "camera/Follow.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Sky.h"
#include "play/GameManager.h"
#include "scenes/gameplay/BuildContext.h"
#include "scenes/gameplay/SceneMeshes.h"

namespace gd = gameplaydata;

namespace {

hv::Color rgba(const gd::Vec& v) { return {v[0], v[1], v[2], v.size() > 3 ? v[3] : 1.f}; }

std::shared_ptr<hv::Sky> makeSky(const gd::SkyDef& d) {
    auto s = hv::Sky::make(d.name, rgba(d.top), rgba(d.horizon), rgba(d.bottom));
    s->sun = rgba(d.sun);
    s->sunSize = d.sunSize;
    s->fog = rgba(d.fog);
    s->stars = d.stars;
    return s;
}

// A bank of earth along the four edges of the world's ground: where the
// drivable area ends. (A truck that still gets past it leaves the road:
// OutOfBounds, placed by RunLimits inside the bank.)
void bank(hv::Scene& s, hv::GameObject& root, const gd::World& w) {
    const hv::Vec3 centre = v3(w.ground.position), size = v3(w.ground.size);
    const float width = w.bank[0], height = w.bank[1];
    const hv::Quat turn = hv::Quat::euler(0, w.ground.yaw, 0);
    const float y = size.y * 0.5f + height * 0.5f;
    const hv::Color earth = hv::Color::lerp(rgba(w.groundColor), {0.3f, 0.24f, 0.16f, 1}, 0.45f);
    const struct {
        hv::Vec3 at, dims;
    } sides[] = {
        {{-(size.x - width) * 0.5f, y, 0}, {width, height, size.z}},
        {{(size.x - width) * 0.5f, y, 0}, {width, height, size.z}},
        {{0, y, -(size.z - width) * 0.5f}, {size.x - 2 * width, height, width}},
        {{0, y, (size.z - width) * 0.5f}, {size.x - 2 * width, height, width}},
    };
    hv::GameObject& banks = s.createObject("bank", &root);
    for (const auto& side : sides) {
        hv::GameObject& o = SceneMeshes::child(s, banks, "side", hv::MeshBuilder::box(side.dims), earth,
                                               centre + turn * side.at, turn);
        o.addComponent<hv::BoxCollider>(side.dims);
    }
}

// A world root, inactive until the controller switches it on for its mode.
hv::GameObject& buildWorld(BuildContext& b, const char* name, const gd::World& w) {
    hv::Scene& s = b.scene;
    hv::GameObject& root = s.createObject(name);
    hv::GameObject& ground = s.createObject("ground", &root);
    ground.transform().setPosition(v3(w.ground.position));
    hv::Vec3 size = v3(w.ground.size);
    ground.addComponent<hv::BoxCollider>(size);
    SceneMeshes::child(s, ground, "surface", hv::MeshBuilder::plane(size.x, size.z, rgba(w.groundColor), 12),
                       {1, 1, 1, 1}, {0, size.y * 0.5f, 0});
    bank(s, root, w);
    hv::GameObject& roads = s.createObject("roads", &root);
    for (std::size_t i = 0; i < w.roads.size(); ++i)
        SceneMeshes::road(s, roads, "road[" + std::to_string(i) + "]", v3(w.roads[i].from), v3(w.roads[i].to),
                          w.roads[i].width);
    hv::GameObject& props = s.createObject("props", &root);
    for (const auto& p : w.props) {
        hv::GameObject& o = s.createObject(p.kind, &props);
        o.transform().setPosition(v3(p.position));
        o.transform().setRotation(hv::Quat::euler(0, p.yaw, 0));
        SceneMeshes::prop(s, o, p.kind, v3(p.size));
    }
    // Lamp posts stand by day; only their lights are the controller's `lights`.
    auto post = hv::MeshBuilder::cylinder(0.08f, 5, 6, {0.35f, 0.35f, 0.38f, 1});
    for (const auto& at : w.lamps) {
        hv::GameObject& lamp =
            SceneMeshes::child(s, root, "lampPost", post, {1, 1, 1, 1}, v3(at) + hv::Vec3{0, 2.5f, 0});
        hv::GameObject& light = s.createObject("lights[" + std::to_string(b.gm.lights.size()) + "]", &lamp);
        light.transform().setLocalPosition({0, 2.6f, 0});
        auto& l = light.addComponent<hv::Light>(hv::Light::Type::Point, hv::Color{1, 0.85f, 0.6f, 1}, 1.6f);
        l.setRange(18);
        light.setActive(false);
        b.gm.lights.push_back(&light);
    }
    root.setActive(false);
    return root;
}

hv::GameObject& weather(BuildContext& b, const char* name, hv::ParticleEmitter::Kind kind,
                        const gd::Weather& w) {
    hv::GameObject& o = b.scene.createObject(name);
    auto& e = o.addComponent<hv::ParticleEmitter>(kind);
    e.setRate(w.rate);
    e.setArea(v3(w.area));
    // The weather glides after the camera, so it always falls around the view.
    o.addComponent<Follow>().target = b.vehicleCameraObject;
    o.setActive(false);
    return o;
}

}  // namespace

void WorldBuilder::build(BuildContext& b) {
    const gd::SceneConfig& c = b.config;
    GameManager& gm = b.gm;

    for (std::size_t i = 0; i < gm.skybox.size(); ++i) gm.skybox[i] = makeSky(c.skies[i]);
    gm.parkingSkyBox = makeSky(c.parkingSky);

    gm.Env = &buildWorld(b, "Env", c.world);
    gm.parkingEnv = &buildWorld(b, "parkingEnv", c.parkingWorld);

    hv::GameObject& sun = b.scene.createObject("directionallight");
    sun.transform().setRotation(hv::Quat::euler(v3(c.sunEuler)));
    sun.addComponent<hv::Light>(hv::Light::Type::Directional, hv::Color{1, 0.96f, 0.88f, 1}, c.sunIntensity)
        .setShadows(true);
    gm.directionallight = &sun;

    gm.rain = &weather(b, "rain", hv::ParticleEmitter::Kind::Rain, c.rain);
    // Rain is heard all round while it falls: the loop plays while its object is on.
    auto& patter =
        gm.rain->addComponent<hv::AudioSource>(hv::ClipLibrary::builtin().get(hv::ClipLibrary::kRain), true,
                                               true);
    patter.setVolume(0.3f);
    gm.snow = &weather(b, "snow", hv::ParticleEmitter::Kind::Snow, c.snow);

    const auto& tracks = hv::ClipLibrary::builtin().music();
    gm.clip_.assign(tracks.begin(), tracks.end());
    hv::GameObject& music = b.scene.createObject("musicplayer");
    auto& player = music.addComponent<hv::AudioSource>();
    player.setLoop(true);
    player.setVolume(0.6f);
    player.setBus(hv::AudioBus::Music);
    gm.musicplayer = &player;
}
