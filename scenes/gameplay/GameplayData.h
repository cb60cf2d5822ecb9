#pragma once
// The gameplay scene's content as data: assets/gameplay/scene.json (skies,
// lights, weather, music, store links, the fade overlay; the worlds' looks
// are assets/scenery, SceneryData.h),
// assets/gameplay/cargo.json (the cargo sets) and one layout file per level,
// assets/levels/career_NN.json (1-15) and parking_NN.json (1-12).
//
// Loading never throws. A file that is missing, not JSON, of the wrong shape
// or out of range gives one error line naming the file and what is wrong;
// the scene is then built from the built-in values for that file (a level
// becomes an empty root with a goal), so the game still starts.
#include <filesystem>
#include <string>
#include <vector>

namespace gameplaydata {

using Vec = std::vector<float>;  // 3 numbers (positions, sizes), or 4 (colours)

struct Pose {
    Vec position{0, 0, 0};
    float yaw = 0;  // degrees about +Y, 0 faces +Z
    template <class V>
    void visitFields(V& v) {
        v("position", position);
        v("yaw", yaw);
    }
};

struct Box {
    Vec position{0, 0, 0};  // centre
    Vec size{1, 1, 1};
    float yaw = 0;
    template <class V>
    void visitFields(V& v) {
        v("position", position);
        v("size", size);
        v("yaw", yaw);
    }
};

struct Road {
    Vec from{0, 0, 0};
    Vec to{0, 0, 10};
    float width = 8;
    template <class V>
    void visitFields(V& v) {
        v("from", from);
        v("to", to);
        v("width", width);
    }
};

// Scenery: "tree", "building", "fence", "cone", "barrier", "rock", "sign".
struct Prop {
    std::string kind = "rock";
    Vec position{0, 0, 0};
    Vec size{1, 1, 1};
    float yaw = 0;
    template <class V>
    void visitFields(V& v) {
        v("kind", kind);
        v("position", position);
        v("size", size);
        v("yaw", yaw);
    }
};

struct LevelLayout {
    Pose spawn;               // the truck's start pose
    Vec marker{0, 0, 15};     // where greenmark and the instruction zone stand, ahead of the start
    std::string instruction;  // text of the instruction panel
    float countdown = 300;    // time-trial seconds
    Box goal{{0, 0, 60}, {10, 4, 8}, 0};
    std::vector<Vec> route;  // waypoints from the start to the goal
    std::vector<Road> roads;
    std::vector<Box> water;
    std::vector<Box> cargoGround;  // solid; cargo that touches it is lost
    std::vector<Box> hazards;      // parking: touching fails the run
    std::vector<Prop> props;
    // Where this level may be driven, when tighter than its world's ground
    // (a box on the ground; size 0: the world's); outside it the run fails.
    Box bounds{{0, 0, 0}, {0, 0, 0}, 0};
    template <class V>
    void visitFields(V& v) {
        v("spawn", spawn);
        v("marker", marker);
        v("instruction", instruction);
        v("countdown", countdown);
        v("goal", goal);
        v("route", route);
        v("roads", roads);
        v("water", water);
        v("cargoGround", cargoGround);
        v("hazards", hazards);
        v("props", props);
        v("bounds", bounds);
    }
};

struct SkyDef {
    std::string name = "Sky";
    Vec top{0.32f, 0.55f, 0.86f};
    Vec horizon{0.75f, 0.85f, 0.95f};
    Vec bottom{0.45f, 0.45f, 0.42f};
    Vec sun{1, 0.95f, 0.85f};
    float sunSize = 0.04f;
    Vec fog{0.7f, 0.78f, 0.85f};
    float stars = 0;
    float clouds = 0.35f;  // 0 clear .. 1 overcast
    Vec cloudLight{1, 1, 1};
    Vec cloudShade{0.72f, 0.76f, 0.84f};
    Vec moon{0, 0, 0};  // moonlight where the sun is off; black: none
    float haze = 0;     // per metre, exponential squared; 0: a clear day's
    template <class V>
    void visitFields(V& v) {
        v("name", name);
        v("top", top);
        v("horizon", horizon);
        v("bottom", bottom);
        v("sun", sun);
        v("sunSize", sunSize);
        v("fog", fog);
        v("stars", stars);
        v("clouds", clouds);
        v("cloudLight", cloudLight);
        v("cloudShade", cloudShade);
        v("moon", moon);
        v("haze", haze);
    }
};

// Where a world's drivable area ends (the looks of the ground, roads and
// props are the run's scenery, assets/scenery): its ground's box, the bank
// inside its edges (width and height, m) past which a truck is out of
// bounds, and the depth below which a truck or a piece of cargo has fallen
// out of the world (world y).
struct World {
    Box ground{{0, -0.5f, 0}, {1200, 1, 1200}, 0};
    Vec bank{8, 4};
    float floor = -10;
    template <class V>
    void visitFields(V& v) {
        v("bank", bank);
        v("floor", floor);
        v("ground", ground);
    }
};

struct Weather {
    float rate = 800;      // particles per second
    Vec area{40, 20, 40};  // metres around the camera
    template <class V>
    void visitFields(V& v) {
        v("rate", rate);
        v("area", area);
    }
};

struct Texts {
    std::string briefing = "Deliver the cargo to the green marker. Drive gently: lost cargo ends the run.";
    std::string tutorial = "Free mode: drive anywhere you like.";
    std::string levelComplete = "Level complete! +250 coins";
    std::string gameOver = "Game over";
    std::string paused = "Paused";
    std::string rewardAchieved = "Coins doubled! +250";
    std::string nightChoice = "Play the next level by day or by night?";
    std::string nightWarning = "Night mode is locked. Watch a video to open it for one run.";
    std::string nightAchieved = "Night mode is open for your next run.";
    std::string upgrade = "The Euro Trailer is waiting in the garage: upgrade your truck.";
    template <class V>
    void visitFields(V& v) {
        v("briefing", briefing);
        v("tutorial", tutorial);
        v("levelComplete", levelComplete);
        v("gameOver", gameOver);
        v("paused", paused);
        v("rewardAchieved", rewardAchieved);
        v("nightChoice", nightChoice);
        v("nightWarning", nightWarning);
        v("nightAchieved", nightAchieved);
        v("upgrade", upgrade);
    }
};

struct SceneConfig {
    std::vector<std::string> otherGameLinks{"", "", ""};  // three store pages
    Vec fadeColor{0, 0, 0, 0.6f};                         // the overlay's starting colour
    std::vector<SkyDef> skies;                            // 6, in skybox order
    SkyDef parkingSky;
    Vec sunEuler{50, -30, 0};
    float sunIntensity = 1.1f;
    int musicTracks = 3;
    Weather rain, snow;
    World world;         // career, time trial and free mode (Env)
    World parkingWorld;  // parking (parkingEnv)
    Texts texts;
    template <class V>
    void visitFields(V& v) {
        v("otherGameLinks", otherGameLinks);
        v("fadeColor", fadeColor);
        v("skies", skies);
        v("parkingSky", parkingSky);
        v("sunEuler", sunEuler);
        v("sunIntensity", sunIntensity);
        v("musicTracks", musicTracks);
        v("rain", rain);
        v("snow", snow);
        v("world", world);
        v("parkingWorld", parkingWorld);
        v("texts", texts);
    }
};

// "crate", "barrel" (upright cylinder), "bottle" (an upright gas bottle),
// "log" or "pipe" (lying along the truck) or "bunk" (a beam across the bed with a
// stake at each end, that holds what lies round on it from rolling).
struct CargoPiece {
    std::string kind = "crate";
    Vec position{0, 0, 0};  // on the cargo pose: x across the bed, y up, z along it
    // crate: the box; barrel, bottle, log and pipe: diameter, height or length,
    // unused; bunk: the beam's box.
    Vec size{1, 1, 1};
    float yaw = 0;
    float mass = 40;
    float stakeHeight = 0.36f;  // bunk: how far its stakes rise over the beam
    template <class V>
    void visitFields(V& v) {
        v("kind", kind);
        v("position", position);
        v("size", size);
        v("yaw", yaw);
        v("mass", mass);
        v("stakeHeight", stakeHeight);
    }
};

struct CargoSet {
    std::string name = "cargo";
    std::vector<CargoPiece> pieces;
    template <class V>
    void visitFields(V& v) {
        v("name", name);
        v("pieces", pieces);
    }
};

struct CargoFile {
    std::vector<CargoSet> sets;
    template <class V>
    void visitFields(V& v) {
        v("sets", sets);
    }
};

// The shipped file of career or parking level `number` (see hv::Assets).
std::filesystem::path levelFile(bool parking, int number);

// Each returns the built-in value (and logs one error naming the file) when
// the file cannot be used; `error` receives the reason, empty on success.
SceneConfig loadSceneConfig(const std::filesystem::path& file, std::string* error = nullptr);
// Whether the level gives bounds of its own (else its world's ground).
bool hasOwnBounds(const LevelLayout& l);

CargoFile loadCargo(const std::filesystem::path& file, std::string* error = nullptr);
LevelLayout loadLevel(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace gameplaydata
