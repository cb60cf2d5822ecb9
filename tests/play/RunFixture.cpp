/*
 * Builds a small driving scene in code and wires its objects into the GameManager's fields, so
 * that tests can call the manager directly. The constructor hands a builder to the test engine;
 * the builder stores the prefs, creates the manager, then creates each object and sets the field
 * that refers to it. Objects carry the names of their fields, with an index in brackets for
 * arrays, and tests look them up by those names. The raw pointers kept in the fixture belong to
 * the scene, so they are good only while the engine in t lives. The small functions at the end
 * read back what a run stored and find a truck's body.
 */
#include "RunFixture.h"

#include "camera/SceneFadeInOut.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Sky.h"
#include "platform/store/Prefs.h"
#include "platform/ui/OverlayTexture.h"
#include "platform/ui/Scrollbar.h"
#include "play/GameManager.h"
#include "world/Fuel.h"

namespace {

// The defaults give an active object at the root. An object made active under an inactive parent
// still counts as inactive in the hierarchy until the parent is switched on.
hv::GameObject& obj(hv::Scene& s, const std::string& name, hv::GameObject* parent = nullptr,
                    bool active = true) {
    hv::GameObject& o = s.createObject(name, parent);
    o.setActive(active);
    return o;
}

// at("level", 2) gives "level[2]". The index counts from 0 although levels and trucks are numbered
// from 1, so level 3 is found under that name.
std::string at(const char* field, int i) { return std::string(field) + "[" + std::to_string(i) + "]"; }

}  // namespace

RunFixture::RunFixture(Prefs prefs) {
    // The builder works on the scene it is handed and not on scene(), which goes through t, and t
    // is not set until make_unique returns. prefs is captured by copy, so the builder does not
    // depend on the parameter.
    t = std::make_unique<hvtest::TestEngine>([this, prefs](hv::Scene& s) {
        for (auto& [k, v] : prefs) hv::Prefs::instance()->SetInt(k, v);

        hv::GameObject& controller = s.createObject("GameManager");
        gm = &controller.addComponent<GameManager>();
        GameManager& g = *gm;
        g.src = &controller.addComponent<hv::AudioSource>(hv::ClipSynth::click());

        hv::GameObject& ground = s.createObject("ground");
        // The slab is 1 high and centred at -0.5, so its top lies at y = 0. A truck is 2 high and
        // centred at y = 1, so it starts resting on the slab, neither sunk in nor falling.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<hv::BoxCollider>(hv::Vec3{400, 1, 400});

        for (int i = 1; i <= 4; ++i) {
            // All four trucks occupy the same spot and start inactive; two that were active
            // together would overlap and be pushed apart by the physics.
            hv::GameObject& truck = obj(s, "jeep" + std::to_string(i), nullptr, false);
            truck.setTag("Player");
            truck.transform().setPosition({0, 1, 0});
            truck.addComponent<hv::BoxCollider>(hv::Vec3{2, 2, 6});
            truck.addComponent<hv::Rigidbody>().setMass(5000);
            // The fourth truck's point breaks the numbering, as its field does. The lookups after
            // the loop use these exact names.
            hv::GameObject& pose =
                obj(s, i < 4 ? "cargoSpwanPoint" + std::to_string(i) : "finalCargoSpwanPoint", &truck);
            // Measured from the truck's centre, 1.02 lies just above its top at 1, so cargo put
            // there does not start inside the truck's box.
            pose.transform().setLocalPosition({0, 1.02f, -1});
            hv::GameObject& horn = obj(s, "horn" + std::to_string(i), &truck);
            horn.addComponent<hv::AudioSource>(hv::ClipSynth::horn());
            // Truck i gets index i - 1, so the order of this loop is what keeps cameras and trucks
            // matched.
            g.uicamera.push_back(&obj(s, at("uicamera", i - 1), &truck, false));
            // Truck 4 carries a trailer body of its own.
            if (i == 4) {
                hv::GameObject& trailer = obj(s, "trailer", &truck);
                // The cab reaches from z = -3 to 3 and the trailer from -12 to -4. The gap of 1
                // keeps the two bodies from touching at the start.
                trailer.transform().setLocalPosition({0, 0, -8});
                trailer.addComponent<hv::BoxCollider>(hv::Vec3{2, 2, 8});
                trailer.addComponent<hv::Rigidbody>().setMass(3000);
            }
            trucks.push_back(&truck);
        }
        g.jeep1 = trucks[0];
        g.jeep2 = trucks[1];
        g.jeep3 = trucks[2];
        g.jeep4 = trucks[3];
        g.finalJeep = trucks[0];
        // The results of these lookups are used without a null check, so renaming a horn in the
        // loop above without changing it here would crash the set-up.
        g.horn1 = trucks[0]->find("horn1")->getComponent<hv::AudioSource>();
        g.horn2 = trucks[1]->find("horn2")->getComponent<hv::AudioSource>();
        g.horn3 = trucks[2]->find("horn3")->getComponent<hv::AudioSource>();
        g.horn4 = trucks[3]->find("horn4")->getComponent<hv::AudioSource>();
        g.cargoSpwanPoint1 = trucks[0]->find("cargoSpwanPoint1");
        g.cargoSpwanPoint2 = trucks[1]->find("cargoSpwanPoint2");
        g.cargoSpwanPoint3 = trucks[2]->find("cargoSpwanPoint3");
        g.finalCargoSpwanPoint = trucks[3]->find("finalCargoSpwanPoint");

        g.cargo = &obj(s, "cargo");
        for (int k = 0; k < 4; ++k) {
            // The sets are off while their parent is on, so switching on one set brings out its
            // own two crates and no others.
            hv::GameObject& set = obj(s, at("cargoObjects", k), g.cargo, false);
            for (int p = 0; p < 2; ++p) {
                hv::GameObject& piece = obj(s, "crate", &set);
                piece.setTag("cargo");
                // The crates sit at x = -0.55 and 0.55; being 1 wide, they leave a gap of 0.1.
                // Their undersides are 0.02 above the set's origin.
                piece.transform().setLocalPosition({p * 1.1f - 0.55f, 0.52f, 0});
                piece.addComponent<hv::BoxCollider>(hv::Vec3{1, 1, 1});
                piece.addComponent<hv::Rigidbody>().setMass(40);
            }
            g.cargoObjects.push_back(&set);
        }

        hv::GameObject& levels = obj(s, "levels");
        // These arrays run in parallel: one index must mean the same level in all of them, so each
        // pass adds one entry to each.
        for (int i = 0; i < GameManager::kLevels; ++i) {
            g.level.push_back(&obj(s, at("level", i), &levels, false));
            hv::GameObject& sp = obj(s, at("spawnPoint", i), &levels, false);
            // Each point has its own x, 10 apart, so a truck's position tells which one was used:
            // index 3 is at x = 30. The quarter turn also differs from the heading the trucks
            // start with.
            sp.transform().setPosition({10.f * float(i), 0.5f, 50});
            sp.transform().setRotation(hv::Quat::euler(0, 90, 0));
            g.spawnPoint.push_back(&sp);
            g.greenmark.push_back(&obj(s, at("greenmark", i), &levels, false));
            g.instruction.push_back(&obj(s, at("instruction", i), &levels, false));
            g.timerr.push_back(&obj(s, at("timerr", i), &levels, false));
        }
        for (int i = 0; i < GameManager::kParkingLevels; ++i) {
            g.parking_levels.push_back(&obj(s, at("parking_levels", i), &levels, false));
            hv::GameObject& sp = obj(s, at("spawnPointparking", i), &levels, false);
            // Parking points run the other way at z = -50, so none of them can be mistaken for a
            // level's point at z = 50.
            sp.transform().setPosition({-10.f * float(i), 0.5f, -50});
            g.spawnPointparking.push_back(&sp);
        }
        g.tym = &obj(s, "tym", nullptr, false);
        g.Env = &obj(s, "Env", nullptr, false);
        g.parkingEnv = &obj(s, "parkingEnv", nullptr, false);
        const char* skies[6] = {"DaySunny", "DayRain", "DaySnow", "NightClear", "NightRain", "NightSnow"};
        // Day comes first and then night, with the three kinds of weather in the same order, so
        // the night sky is 3 places after its day one: rain is 1 and 4.
        for (int i = 0; i < 6; ++i) g.skybox[std::size_t(i)] = hv::Sky::make(skies[i], {}, {}, {});
        g.parkingSkyBox = hv::Sky::make("ParkingDay", {}, {}, {});
        g.directionallight = &obj(s, "directionallight");
        g.rain = &obj(s, "rain", nullptr, false);
        g.snow = &obj(s, "snow", nullptr, false);
        for (int i = 0; i < 3; ++i) g.lights.push_back(&obj(s, at("lights", i), nullptr, false));

        g.Canvas1 = &obj(s, "Canvas1", nullptr, false);
        // The fuel gauge and the scrollbar hang under Canvas1, which starts off, so neither is
        // active in the hierarchy until that canvas is shown.
        hv::GameObject& fuelObject = obj(s, "_fuel", g.Canvas1);
        fuel = &fuelObject.addComponent<Fuel>();
        fuel->speed = 0.02f;  // differs from the value levels 6 and 7 set
        g._fuel = fuel;
        g.scrol = &obj(s, "scrol", g.Canvas1).addComponent<hv::Scrollbar>();
        g.minimaps = &obj(s, "minimaps");
        g.MinimapObj = &obj(s, "MinimapObj");
        g.arrowoff = &obj(s, "arrowoff", nullptr, false);
        g.startengineimage = &obj(s, "startengineimage", nullptr, false);
        g.Canvas2 = &obj(s, "Canvas2", nullptr, false);
        g.Tutorial_FreeMode = &obj(s, "Tutorial_FreeMode", nullptr, false);
        g.cutscne = &obj(s, "cutscne", nullptr, false);
        g.cutbtn = &obj(s, "cutbtn", nullptr, false);
        g.vehiclecamera = &obj(s, "vehiclecamera", nullptr, false);
        // Each row pairs the address of a manager field with the object's name, and the loop
        // writes the new object through that address. All start inactive, so a test that finds one
        // active knows the run showed it.
        for (auto [field, name] : std::initializer_list<std::pair<hv::GameObject**, const char*>>{
                 {&g.gamePausedPanel, "gamePausedPanel"},
                 {&g.gameOverPanel, "gameOverPanel"},
                 {&g.levelCompletePanel, "levelCompletePanel"},
                 {&g.rewardAchievedPanel, "rewardAchievedPanel"},
                 {&g.nightModePanel, "nightModePanel"},
                 {&g.NightModeWarningDlg, "NightModeWarningDlg"},
                 {&g.achievedNightMode, "achievedNightMode"},
                 {&g.euroTruck_Upgrade_Panel, "euroTruck_Upgrade_Panel"},
                 {&g.mode_, "mode_"},
                 {&g.music_, "music_"}})
            *field = &obj(s, name, nullptr, false);

        hv::GameObject& music = obj(s, "musicplayer");
        g.musicplayer = &music.addComponent<hv::AudioSource>();
        for (int i = 0; i < 3; ++i) g.clip_.push_back(hv::ClipSynth::music(i));

        hv::GameObject& fadeObject = obj(s, "sceneFadeInOut");
        // Only the overlay component is disabled. The object stays active, so the SceneFadeInOut
        // beside it is not switched off as well.
        fadeObject.addComponent<hv::OverlayTexture>(hv::Color{0, 0, 0, 0.6f}).setEnabled(false);
        fade = &fadeObject.addComponent<SceneFadeInOut>();
    });
}

// The header's default of -999 lets a test tell an absent key from a stored 0.
int RunFixture::pref(const std::string& key, int def) { return hv::Prefs::instance()->GetInt(key, def); }
std::string RunFixture::text(const std::string& key) { return hv::Prefs::instance()->GetString(key); }

// Null means either that no object has this name or that it carries no Rigidbody, so a caller that
// needs to know which must look the object up itself.
hv::Rigidbody* RunFixture::body(const std::string& truck) {
    auto* o = find(truck);
    return o ? o->getComponent<hv::Rigidbody>() : nullptr;
}
