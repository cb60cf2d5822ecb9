#pragma once
// The look of a run's world as data: assets/scenery/NAME.json, one per
// career level (career_NN), free mode (free) and the parking lots
// (parking), and assets/scenery/themes.json (the palettes and plant mixes
// the files name). What a file lists is built around the level's own
// gameplay pieces, which stay where the level files put them: roads of the
// level and its traffic are laid with the file's own, the ground is kept
// level under every road, zone and walkway, and water is dug where the
// level's water is.
//
// Positions are world metres: x, z on the ground (y, where a point has
// one, is ignored: the ground decides), yaw in degrees about +Y (0 faces
// +Z). Loading never throws: a file that is missing, not JSON, of the wrong
// shape or out of range gives one error line naming the file and what is
// wrong, and the built-in values are used (open grass around the roads).
#include <filesystem>
#include <string>
#include <vector>

namespace scenery {

using Vec = std::vector<float>;

// A road's centre line, smoothed through its points. Styles: "country"
// (edge lines, a dashed centre line, gravel verges), "town" (a dashed
// centre line, kerbs and pavements), "yard" (concrete, no lines), "dirt" (a
// track).
struct Road {
    std::vector<Vec> points;
    float width = 9;
    std::string style = "country";
    template <class V>
    void visitFields(V& v) {
        v("points", points);
        v("width", width);
        v("style", style);
    }
};

// Trees scattered over a box of ground (x0, z0, x1, z1), about `density`
// per 100 square metres, clear of roads, water and what else stands there.
struct Forest {
    Vec area{0, 0, 0, 0};
    float density = 1;
    std::string kind;  // a tree kind, or empty: the theme's mix
    template <class V>
    void visitFields(V& v) {
        v("area", area);
        v("density", density);
        v("kind", kind);
    }
};

// Styles: "house", "cottage", "shop", "office", "tower", "warehouse",
// "shed", "barn", "garage". Roofs: "gable", "hip", "flat". `floors` 0 takes
// the style's own; `color` empty takes one from the theme.
struct Building {
    std::string style = "house";
    Vec position{0, 0, 0};
    Vec size{10, 6, 8};  // width (x), height to the eaves, depth (z), before yaw
    float yaw = 0;
    std::string roof;
    Vec color;
    template <class V>
    void visitFields(V& v) {
        v("style", style);
        v("position", position);
        v("size", size);
        v("yaw", yaw);
        v("roof", roof);
        v("color", color);
    }
};

// One thing standing on the ground: trees by kind ("broadleaf", "pine",
// "birch", "palm", "poplar", "bush", "deadtree"), "lamp", "rock", "haybale",
// "car", "van", "container", "crates", "barrels", "pallets", "silo",
// "tank", "crane", "windmill", "sign", "bench", "bollard", "cone",
// "barrier", "pole", "billboard", "logpile", "gravelheap", "tent".
struct Prop {
    std::string kind = "rock";
    Vec position{0, 0, 0};
    float yaw = 0;
    Vec size{1, 1, 1};  // scale, or for some kinds their size in metres
    template <class V>
    void visitFields(V& v) {
        v("kind", kind);
        v("position", position);
        v("yaw", yaw);
        v("size", size);
    }
};

// Things along a line: "fence", "hedge", "wall", "rail" (guard rail) run
// along it; any prop kind stands every `spacing` metres, turned along the
// line (yaw adds to that).
struct Row {
    std::string kind = "fence";
    std::vector<Vec> points;
    float spacing = 12;
    float yaw = 0;
    template <class V>
    void visitFields(V& v) {
        v("kind", kind);
        v("points", points);
        v("spacing", spacing);
        v("yaw", yaw);
    }
};

// A landmark built as a whole: "farm", "port", "quarry", "sawmill",
// "fuelstation", "depot", "windfarm", "campsite", "dock", "lighthouse",
// "plaza".
struct Place {
    std::string kind;
    Vec position{0, 0, 0};
    float yaw = 0;
    template <class V>
    void visitFields(V& v) {
        v("kind", kind);
        v("position", position);
        v("yaw", yaw);
    }
};

// Still water beyond the level's own: a sea or lake over a box (x0, z0,
// x1, z1) whose ground falls away under it. Decoration: the level's water
// is what ends a run.
struct Lake {
    Vec area{0, 0, 0, 0};
    template <class V>
    void visitFields(V& v) {
        v("area", area);
    }
};

struct Terrain {
    float hills = 6;       // metres, the rolling ground's height either way
    float hillSize = 160;  // metres, the rolling ground's wavelength
    float rim = 30;        // metres, the ridge round the edge of the world
    float margin = 80;     // metres from the outermost road to the ridge's foot
    int seed = 1;
    std::vector<Vec> mounds;  // x, z, radius, height (negative: a hollow)
    std::vector<Vec> flats;   // x0, z0, x1, z1 kept level at the roads' height and clear
    template <class V>
    void visitFields(V& v) {
        v("hills", hills);
        v("hillSize", hillSize);
        v("rim", rim);
        v("margin", margin);
        v("seed", seed);
        v("mounds", mounds);
        v("flats", flats);
    }
};

struct SceneryFile {
    std::string theme = "farmland";
    Terrain terrain;
    std::string levelRoads = "country";  // the style the levels' own roads are laid in
    std::vector<Road> roads;
    std::vector<Forest> forests;
    float scatter = -1;       // trees per hectare over open ground; below 0: the theme's
    bool streetLamps = true;  // lamps along town and yard roads and at junctions
    std::vector<Building> buildings;
    std::vector<Prop> props;
    std::vector<Row> rows;
    std::vector<Place> places;
    std::vector<Lake> lakes;
    template <class V>
    void visitFields(V& v) {
        v("theme", theme);
        v("terrain", terrain);
        v("levelRoads", levelRoads);
        v("roads", roads);
        v("forests", forests);
        v("scatter", scatter);
        v("streetLamps", streetLamps);
        v("buildings", buildings);
        v("props", props);
        v("rows", rows);
        v("places", places);
        v("lakes", lakes);
    }
};

// A palette and a plant mix. Colours are red, green, blue from 0 to 1.
struct Theme {
    std::string name = "farmland";
    std::vector<Vec> grass{{0.42f, 0.6f, 0.26f}, {0.5f, 0.66f, 0.3f}};  // blended by noise
    Vec dirt{0.55f, 0.45f, 0.32f};
    Vec rock{0.55f, 0.53f, 0.5f};
    Vec sand{0.8f, 0.74f, 0.56f};
    std::vector<std::string> trees{"broadleaf", "broadleaf", "birch"};
    std::vector<Vec> foliage{{0.3f, 0.55f, 0.22f}, {0.38f, 0.6f, 0.25f}, {0.24f, 0.46f, 0.2f}};
    std::vector<Vec> walls{{0.92f, 0.86f, 0.74f}, {0.85f, 0.62f, 0.5f}, {0.95f, 0.93f, 0.88f}};
    std::vector<Vec> roofs{{0.62f, 0.26f, 0.2f}, {0.35f, 0.33f, 0.36f}};
    float scatter = 4;  // trees per hectare over open ground
    template <class V>
    void visitFields(V& v) {
        v("name", name);
        v("grass", grass);
        v("dirt", dirt);
        v("rock", rock);
        v("sand", sand);
        v("trees", trees);
        v("foliage", foliage);
        v("walls", walls);
        v("roofs", roofs);
        v("scatter", scatter);
    }
};

struct ThemeFile {
    std::vector<Theme> themes;
    template <class V>
    void visitFields(V& v) {
        v("themes", themes);
    }
};

std::filesystem::path sceneryFile(const std::string& name);  // assets/scenery/NAME.json
// `error` receives the reason, empty on success.
SceneryFile load(const std::filesystem::path& file, std::string* error = nullptr);
ThemeFile loadThemes(const std::filesystem::path& file, std::string* error = nullptr);
// The theme of that name, or the first one (a built-in one when there are none).
Theme themeNamed(const ThemeFile& themes, const std::string& name);

}  // namespace scenery
