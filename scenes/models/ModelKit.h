#pragma once
// The pen the game's vehicles, loads and people are drawn with: boxes,
// bevelled boxes, tubes and panels written into a MeshWriter in the model's
// own frame (x right, y up, z forward), colours shaded lighter or darker,
// wheels with tyres and spoked rims, and deferred meshes, whose geometry is
// only made when something first draws them (a headless run never does).
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/MeshWriter.h"

namespace hv {
class Mesh;
}

namespace modelkit {

// Glass: dark at its foot, lighter at its top where it mirrors the sky.
constexpr hv::Color kGlassLow{0.08f, 0.11f, 0.15f, 1};
constexpr hv::Color kGlassHigh{0.36f, 0.46f, 0.56f, 1};

// `c` with its colour scaled by k (k < 1 darker), alpha kept.
hv::Color shade(hv::Color c, float k);
hv::Color mix(hv::Color a, hv::Color b, float t);

// A box of `size` centred on `centre`, with its edges chamfered by `bevel`.
void box(hv::MeshWriter& w, hv::Vec3 centre, hv::Vec3 size, hv::Color color, float bevel = 0,
         hv::Quat rotation = hv::Quat::identity());
// A round bar of `radius` and `length` along the model's axis `axis`
// (0 x, 1 y, 2 z), capped.
void tube(hv::MeshWriter& w, hv::Vec3 centre, float radius, float length, int axis, hv::Color color,
          int segments = 10);
// A flat face a-b-c-d facing `outward`, painted `color`, with texture
// coordinates `uv` (the texture once across it by default).
void panel(hv::MeshWriter& w, hv::Vec3 a, hv::Vec3 b, hv::Vec3 c, hv::Vec3 d, hv::Vec3 outward,
           hv::Color color, hv::MeshWriter::Uv4 uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
// A rectangle on a face that looks along +x or -x (side > 0: +x), spanning
// z0..z1 and y0..y1 at x, a little proud of it.
void sidePanel(hv::MeshWriter& w, float x, float side, float z0, float z1, float y0, float y1, hv::Color c);
// The same on a face looking along +z or -z, spanning x0..x1 and y0..y1 at z.
void endPanel(hv::MeshWriter& w, float z, float side, float x0, float x1, float y0, float y1, hv::Color c);

// A mesh whose geometry `draw` writes the first time anything reads it.
std::shared_ptr<hv::Mesh> deferred(std::string name, std::function<void(hv::MeshWriter&)> draw);

// A wheel seen from outside along +x: a tyre with rounded shoulders and a
// tread band, a dished rim with `spokes` spokes (light) and the gaps
// between them (dark), a hub with its nuts. Centred on its axle.
struct WheelStyle {
    float radius = 0.5f;
    float width = 0.34f;
    float rimShare = 0.62f;  // rim radius over tyre radius
    int spokes = 6;
    hv::Color tyre{0.09f, 0.09f, 0.1f, 1};
    hv::Color rim{0.86f, 0.86f, 0.84f, 1};
    hv::Color hub{0.35f, 0.36f, 0.38f, 1};
};
std::shared_ptr<hv::Mesh> wheel(const std::string& name, const WheelStyle& style);
// The same wheel seen from afar: a tyre of few sides with its walls and a
// plain rim.
std::shared_ptr<hv::Mesh> farWheel(const std::string& name, const WheelStyle& style);

}  // namespace modelkit
