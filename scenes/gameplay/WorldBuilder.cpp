/*
 * Fills the scene with its surroundings and records them in the game manager. Colours and numbers
 * come from the loaded configuration, while the run selection decides which of the two world roots
 * gets scenery. Sounds come from the built-in clip library. Later steps read the manager's fields:
 * the weather zones, for example, take its skies, rain and snow, so this build has to come before
 * the placement of the levels.
 */
#include "scenes/gameplay/WorldBuilder.h"

#include "camera/Follow.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Scene.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Sky.h"
#include "play/GameManager.h"
#include "play/RunSelection.h"
#include "scenes/gameplay/BuildContext.h"
#include "scenes/scenery/SceneryBuilder.h"

namespace gd = gameplaydata;

namespace {

// Needs at least three components; the fourth is optional. {0.2, 0.4, 0.6} becomes an opaque
// colour with alpha 1.
hv::Color rgba(const gd::Vec& v) { return {v[0], v[1], v[2], v.size() > 3 ? v[3] : 1.f}; }

std::shared_ptr<hv::Sky> makeSky(const gd::SkyDef& d) {
    auto s = hv::Sky::make(d.name, rgba(d.top), rgba(d.horizon), rgba(d.bottom));
    s->sun = rgba(d.sun);
    s->sunSize = d.sunSize;
    s->fog = rgba(d.fog);
    s->stars = d.stars;
    s->clouds = d.clouds;
    s->cloudLight = rgba(d.cloudLight);
    s->cloudShade = rgba(d.cloudShade);
    s->moon = rgba(d.moon);
    s->haze = d.haze;
    return s;
}

// The two world roots, inactive until the controller switches one on for
// its mode. Only the run's world is built, into the root its mode shows.
void buildWorlds(BuildContext& b) {
    hv::Scene& s = b.scene;
    hv::GameObject& env = s.createObject("Env");
    hv::GameObject& parkingEnv = s.createObject("parkingEnv");
    RunSelection run = RunSelection::read();
    // Parking runs are planned by their own level number. Other modes use the chosen level, or
    // level 1 when the run names none.
    scenery::SceneryPlan plan =
        scenery::SceneryBuilder::planFor(int(run.mode),
                                         run.mode == RunMode::Parking ? run.parkingLevel
                                                                      : run.level.value_or(1),
                                         b.career, b.parking, b.config.world, b.config.parkingWorld);
    // Both roots exist in either mode, so the manager's two pointers are set even though one root
    // stays empty.
    hv::GameObject& root = run.mode == RunMode::Parking ? parkingEnv : env;
    // Named after the controller's field, as the scene's other arrays are.
    for (hv::GameObject* light : scenery::SceneryBuilder::build(s, root, plan)) {
        // The name takes the list's size before the lamp is added, so it matches the lamp's index:
        // with two lamps stored, the next is lights[2]. Adding it first would shift the names by
        // one.
        std::string name = "lights[";
        name += std::to_string(b.gm.lights.size());
        name += ']';
        light->setName(std::move(name));
        b.gm.lights.push_back(light);
    }
    env.setActive(false);
    parkingEnv.setActive(false);
    b.gm.Env = &env;
    b.gm.parkingEnv = &parkingEnv;
}

hv::GameObject& weather(BuildContext& b, const char* name, hv::ParticleEmitter::Kind kind,
                        const gd::Weather& w) {
    // The camera object is read from the context below, so it has to be there before the weather
    // is built.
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

    // The manager's slots set the count, so the configuration must hold a sky for every one of
    // them.
    for (std::size_t i = 0; i < gm.skybox.size(); ++i) gm.skybox[i] = makeSky(c.skies[i]);
    gm.parkingSkyBox = makeSky(c.parkingSky);

    buildWorlds(b);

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
    // The track list is replaced, not extended. The player below gets loop, volume and bus but no
    // clip, so choosing the track is left to whoever uses clip_.
    gm.clip_.assign(tracks.begin(), tracks.end());
    hv::GameObject& music = b.scene.createObject("musicplayer");
    auto& player = music.addComponent<hv::AudioSource>();
    player.setLoop(true);
    player.setVolume(0.6f);
    player.setBus(hv::AudioBus::Music);
    gm.musicplayer = &player;
}
