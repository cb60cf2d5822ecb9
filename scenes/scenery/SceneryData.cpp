/*
 * Reads the scenery and theme files and vets their values before a world is built from them. load
 * and loadThemes hand gameplaydata::loadDataFile a default-constructed value, a checking function
 * and a phrase naming the fallback. The checks are composed from small helpers that return "" or
 * one message, and the first message is passed straight up, so the order of the tests decides
 * which error is reported. Lengths are tested before elements are indexed, a rule to keep when
 * adding fields. themeNamed then picks one palette out of the loaded themes.
 */
#include "scenes/scenery/SceneryData.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assets.h"
#include "scenes/gameplay/DataFile.h"

namespace scenery {

namespace fs = std::filesystem;

namespace {

// Each check returns what is wrong, or "".
std::string numbers(const Vec& v, std::size_t n, const std::string& where) {
    // The count is settled first, so a caller that gets "" back may index all n entries.
    if (v.size() != n) return where + " must have " + std::to_string(n) + " numbers";
    // isfinite is needed beside the range: a NaN compares false with everything, so the range test
    // alone would let it through.
    for (float x : v)
        if (!std::isfinite(x) || std::fabs(x) > 1e5f)
            return where + " must hold finite numbers within 100 km";
    return {};
}

// Passes the list's own size as the wanted count, so numbers tests only the values: {5, 7} and {5,
// 0, 7} pass, {5} does not.
std::string point(const Vec& v, const std::string& where) {
    if (v.size() == 2 || v.size() == 3) return numbers(v, v.size(), where);
    return where + " must have 2 or 3 numbers";
}

std::string area(const Vec& v, const std::string& where) {
    if (auto e = numbers(v, 4, where); !e.empty()) return e;
    // Strict on both axes, so a box without width or depth is refused: {0, 0, 10, 0} fails because
    // z0 equals z1.
    return v[0] < v[2] && v[1] < v[3] ? std::string() : where + " must run from x0, z0 to a larger x1, z1";
}

std::string colour(const Vec& v, const std::string& where) {
    if (v.size() != 3) return where + " must have 3 numbers";
    // Written as a negated range so that a NaN, which fails both comparisons, is refused without a
    // separate test.
    for (float x : v)
        if (!(x >= 0 && x <= 1)) return where + " must hold numbers from 0 to 1";
    return {};
}

// Both bounds are allowed. A NaN makes the condition false and so gets the message as well.
std::string within(float v, float lo, float hi, const std::string& where) {
    return v >= lo && v <= hi ? std::string()
                              : where + " must be from " + std::to_string(lo) + " to " + std::to_string(hi);
}

// The match is exact, case included. An empty string is refused, so callers with an optional name
// test for empty before they come here.
std::string oneOf(const std::string& s, std::initializer_list<const char*> names, const std::string& where) {
    for (const char* n : names)
        if (s == n) return {};
    return where + " \"" + s + "\" is not one of the known kinds";
}

// Stops at the first bad item and labels it by index, so nested calls build a path: a bad second
// point of the first road is reported as "roads[0].points[1]". An empty list passes; where at
// least one entry is needed, the caller must test for it.
template <class T, class F>
std::string each(const std::vector<T>& items, std::size_t most, const std::string& where, F check) {
    if (items.size() > most) return where + " must hold at most " + std::to_string(most) + " entries";
    for (std::size_t i = 0; i < items.size(); ++i)
        if (auto e = check(items[i], where + "[" + std::to_string(i) + "]"); !e.empty()) return e;
    return {};
}

// The plants a forest or a theme may name. kProps repeats them, so a new tree that should also
// stand as a prop or in a row goes into both lists.
const std::initializer_list<const char*> kTrees = {"broadleaf", "pine", "birch",   "palm",
                                                   "poplar",    "bush", "deadtree"};
const std::initializer_list<const char*> kProps = {
    "broadleaf", "pine",    "birch",     "palm",     "poplar",     "bush",   "deadtree", "lamp",
    "rock",      "haybale", "car",       "van",      "container",  "crates", "barrels",  "pallets",
    "silo",      "tank",    "crane",     "windmill", "sign",       "bench",  "bollard",  "cone",
    "barrier",   "pole",    "billboard", "logpile",  "gravelheap", "tent",   "bay"};

// The theme's name and the terrain seed are not tested: themeNamed has an answer for an unknown
// name, and no range is set for the seed.
std::string check(const SceneryFile& f) {
    const Terrain& t = f.terrain;
    if (auto e = within(t.hills, 0, 60, "terrain.hills"); !e.empty()) return e;
    if (auto e = within(t.hillSize, 20, 2000, "terrain.hillSize"); !e.empty()) return e;
    if (auto e = within(t.rim, 0, 200, "terrain.rim"); !e.empty()) return e;
    if (auto e = within(t.margin, 20, 400, "terrain.margin"); !e.empty()) return e;
    if (auto e = each(t.mounds, 64, "terrain.mounds",
                      [](const Vec& m, const std::string& at) {
                          // numbers must pass before m[2] is read. The height in m[3] may have
                          // either sign: {10, 20, 15, -3} is a valid hollow of radius 15.
                          if (auto bad = numbers(m, 4, at); !bad.empty()) return bad;
                          return m[2] > 0 ? std::string() : at + " must have a radius above 0";
                      });
        !e.empty())
        return e;
    if (auto e = each(t.flats, 64, "terrain.flats", area); !e.empty()) return e;
    if (auto e = oneOf(f.levelRoads, {"country", "town", "yard", "dirt"}, "levelRoads"); !e.empty()) return e;
    if (auto e = each(f.roads, 64, "roads",
                      [](const Road& r, const std::string& at) {
                          // The count is tested here because each has only an upper limit, and a
                          // line needs two points to have a direction.
                          if (r.points.size() < 2 || r.points.size() > 2000)
                              return at + ".points must hold 2 to 2000 points";
                          if (auto bad = each(r.points, 2000, at + ".points", point); !bad.empty())
                              return bad;
                          if (auto bad = within(r.width, 2, 40, at + ".width"); !bad.empty()) return bad;
                          return oneOf(r.style, {"country", "town", "yard", "dirt"}, at + ".style");
                      });
        !e.empty())
        return e;
    if (auto e = each(f.forests, 64, "forests",
                      [](const Forest& fo, const std::string& at) {
                          if (auto bad = area(fo.area, at + ".area"); !bad.empty()) return bad;
                          if (auto bad = within(fo.density, 0, 6, at + ".density"); !bad.empty()) return bad;
                          // An empty kind must get past oneOf, since it asks for the theme's mix.
                          return fo.kind.empty() ? std::string() : oneOf(fo.kind, kTrees, at + ".kind");
                      });
        !e.empty())
        return e;
    // The lower bound is -1 because that is the field's default, meaning the theme's own value; a
    // bound of 0 would reject files that leave scatter out.
    if (auto e = within(f.scatter, -1, 60, "scatter"); !e.empty()) return e;
    if (auto e =
            each(f.buildings, 600, "buildings",
                 [](const Building& b, const std::string& at) {
                     if (auto bad = oneOf(b.style,
                                          {"house", "cottage", "shop", "office", "tower", "warehouse", "shed",
                                           "barn", "garage"},
                                          at + ".style");
                         !bad.empty())
                         return bad;
                     if (auto bad = point(b.position, at + ".position"); !bad.empty()) return bad;
                     if (auto bad = numbers(b.size, 3, at + ".size"); !bad.empty()) return bad;
                     // Tighter than the 100 km limit in numbers, and it rules out zero and
                     // negative sizes.
                     for (float s : b.size)
                         if (!(s >= 1 && s <= 200)) return at + ".size must be 1 to 200 m on every axis";
                     // Roof and colour are optional: empty leaves the choice to the style or the
                     // theme, so only a given value is tested.
                     if (!b.roof.empty())
                         if (auto bad = oneOf(b.roof, {"gable", "hip", "flat"}, at + ".roof"); !bad.empty())
                             return bad;
                     if (!b.color.empty()) return colour(b.color, at + ".color");
                     return std::isfinite(b.yaw) ? std::string() : at + ".yaw must be a finite number";
                 });
        !e.empty())
        return e;
    if (auto e = each(f.props, 4000, "props",
                      [](const Prop& p, const std::string& at) {
                          if (auto bad = oneOf(p.kind, kProps, at + ".kind"); !bad.empty()) return bad;
                          if (auto bad = point(p.position, at + ".position"); !bad.empty()) return bad;
                          if (auto bad = numbers(p.size, 3, at + ".size"); !bad.empty()) return bad;
                          for (float s : p.size)
                              if (!(s > 0 && s <= 100)) return at + ".size must be above 0 and at most 100";
                          return std::isfinite(p.yaw) ? std::string() : at + ".yaw must be a finite number";
                      });
        !e.empty())
        return e;
    if (auto e = each(f.rows, 256, "rows",
                      [](const Row& r, const std::string& at) {
                          std::initializer_list<const char*> lines = {"fence", "hedge", "wall", "rail"};
                          // oneOf serves as a plain membership test here. Its message is dropped,
                          // which is why the label is empty; a kind in neither list gets its
                          // message from the kProps test below.
                          bool line = oneOf(r.kind, lines, "").empty();
                          if (!line)
                              if (auto bad = oneOf(r.kind, kProps, at + ".kind"); !bad.empty()) return bad;
                          if (r.points.size() < 2 || r.points.size() > 500)
                              return at + ".points must hold 2 to 500 points";
                          if (auto bad = each(r.points, 500, at + ".points", point); !bad.empty()) return bad;
                          // Tested for the line kinds too, so a fence with spacing 0 is refused
                          // although spacing places only props.
                          return within(r.spacing, 1, 500, at + ".spacing");
                      });
        !e.empty())
        return e;
    if (auto e = each(f.places, 64, "places",
                      [](const Place& p, const std::string& at) {
                          if (auto bad = oneOf(p.kind,
                                               {"farm", "port", "quarry", "sawmill", "fuelstation", "depot",
                                                "windfarm", "campsite", "dock", "lighthouse", "plaza"},
                                               at + ".kind");
                              !bad.empty())
                              return bad;
                          return point(p.position, at + ".position");
                      });
        !e.empty())
        return e;
    return each(f.lakes, 16, "lakes",
                [](const Lake& l, const std::string& at) { return area(l.area, at + ".area"); });
}

// An empty theme list passes, because themeNamed then supplies the built-in theme.
std::string checkThemes(const ThemeFile& f) {
    return each(f.themes, 64, "themes", [](const Theme& t, const std::string& at) {
        if (t.grass.empty()) return at + ".grass must hold at least one colour";
        // A faulty colour is labelled by theme and index without the list's name, as in
        // "themes[0][2]".
        for (const auto* list : {&t.grass, &t.foliage, &t.walls, &t.roofs})
            if (auto e = each(*list, 16, at, colour); !e.empty()) return e;
        for (const Vec* c : {&t.dirt, &t.rock, &t.sand})
            if (auto e = colour(*c, at); !e.empty()) return e;
        // each accepts empty lists, so the ones a theme cannot do without are tested separately.
        if (t.trees.empty() || t.foliage.empty() || t.walls.empty() || t.roofs.empty())
            return at + " must name trees, foliage, walls and roofs";
        for (const std::string& tree : t.trees)
            if (auto e = oneOf(tree, kTrees, at + ".trees"); !e.empty()) return e;
        // Starts at 0, unlike the scenery file's scatter: this is the value a negative one there
        // falls back to, so it has no fallback of its own.
        return within(t.scatter, 0, 60, at + ".scatter");
    });
}

}  // namespace

fs::path sceneryFile(const std::string& name) { return hv::Assets::root() / "scenery" / (name + ".json"); }

SceneryFile load(const fs::path& file, std::string* error) {
    // The phrase tells the reader of the error line what is used instead, so it must stay true of
    // a default SceneryFile.
    return gameplaydata::loadDataFile(file, SceneryFile{}, check, "open grass is laid around the roads",
                                      error);
}

ThemeFile loadThemes(const fs::path& file, std::string* error) {
    return gameplaydata::loadDataFile(file, ThemeFile{}, checkThemes, "the built-in palette is used", error);
}

// Returns a copy, so the result outlives the ThemeFile. Names match exactly, and of two themes
// with one name the earlier wins.
Theme themeNamed(const ThemeFile& themes, const std::string& name) {
    for (const Theme& t : themes.themes)
        if (t.name == name) return t;
    return themes.themes.empty() ? Theme{} : themes.themes.front();
}

}  // namespace scenery
