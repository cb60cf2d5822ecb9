#pragma once
// What a gameplay data file (a level, its world pieces, the cargo sets, the
// scene configuration) may hold. Each check returns what is wrong, naming
// the field as the file spells it ("route[3] must ..."), or "" when the
// value fits.
//
// Every number has a range, far beyond any shipped content, so that what
// the scene builders, the physics and the autopilot compute from it stays
// finite in float: a coordinate of 1e30 is finite, but the length of a leg
// to it is not. Every list has a largest count, so a file cannot make the
// scene build for minutes.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "scenes/gameplay/GameplayData.h"

namespace datachecks {

using gameplaydata::Box;
using gameplaydata::Pose;
using gameplaydata::Road;
using gameplaydata::Vec;

inline constexpr float kMaxCoordinate = 20000;  // m from the origin, on each axis
inline constexpr float kMaxSize = 20000;        // m, a box or a prop on each axis
inline constexpr float kMaxAngle = 3600;        // degrees, either way
inline constexpr float kMaxRoadWidth = 200;     // m
inline constexpr std::size_t kMaxEntries = 2000;

inline std::string show(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(v));
    return text;
}

// lo <= v <= hi (NaN fails).
inline std::string number(float v, float lo, float hi, const std::string& where) {
    if (v >= lo && v <= hi) return {};
    return where + " must be a number from " + show(lo) + " to " + show(hi);
}

// lo < v <= hi (NaN fails).
inline std::string above(float v, float lo, float hi, const std::string& where) {
    if (v > lo && v <= hi) return {};
    return where + " must be above " + show(lo) + " and at most " + show(hi);
}

inline std::string point(const Vec& v, const std::string& where) {
    if (v.size() != 3) return where + " must have 3 numbers";
    for (float x : v)
        if (!(std::abs(x) <= kMaxCoordinate))
            return where + " must hold numbers from " + show(-kMaxCoordinate) + " to " + show(kMaxCoordinate);
    return {};
}

// Three extents, each above 0 and at most `most`.
inline std::string size(const Vec& v, const std::string& where, float most = kMaxSize) {
    if (v.size() != 3) return where + " must have 3 numbers";
    for (float x : v)
        if (!(x > 0 && x <= most))
            return where + " must be above 0 and at most " + show(most) + " on every axis";
    return {};
}

inline std::string colour(const Vec& v, const std::string& where) {
    if (v.size() != 3 && v.size() != 4) return where + " must have 3 or 4 numbers";
    for (float x : v)
        if (!(x >= 0 && x <= 1)) return where + " must hold numbers from 0 to 1";
    return {};
}

inline std::string angle(float degrees, const std::string& where) {
    return number(degrees, -kMaxAngle, kMaxAngle, where);
}

inline std::string box(const Box& b, const std::string& where) {
    if (auto e = point(b.position, where + ".position"); !e.empty()) return e;
    if (auto e = size(b.size, where + ".size"); !e.empty()) return e;
    return angle(b.yaw, where + ".yaw");
}

inline std::string pose(const Pose& p, const std::string& where) {
    if (auto e = point(p.position, where + ".position"); !e.empty()) return e;
    return angle(p.yaw, where + ".yaw");
}

inline std::string road(const Road& r, const std::string& where) {
    if (auto e = point(r.from, where + ".from"); !e.empty()) return e;
    if (auto e = point(r.to, where + ".to"); !e.empty()) return e;
    return above(r.width, 0, kMaxRoadWidth, where + ".width");
}

// Checks each entry, and that there are at most `most` of them.
template <class T, class F>
std::string each(const std::vector<T>& items, const std::string& where, F check,
                 std::size_t most = kMaxEntries) {
    if (items.size() > most)
        return where + " holds " + std::to_string(items.size()) + " entries, at most " + std::to_string(most);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (auto e = check(items[i], where + "[" + std::to_string(i) + "]"); !e.empty()) return e;
    return {};
}

inline std::string points(const std::vector<Vec>& r, const std::string& where) {
    return each(r, where, point);
}

// A route needs somewhere to go: at least two points.
inline std::string route(const std::vector<Vec>& r, const std::string& where) {
    if (r.size() < 2) return where + " must have at least 2 points";
    return points(r, where);
}

}  // namespace datachecks
