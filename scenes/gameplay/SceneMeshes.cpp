#include "scenes/gameplay/SceneMeshes.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/packages/MinimapRoad.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace {
constexpr hv::Color kSteel{0.6f, 0.62f, 0.65f, 1};
constexpr hv::Color kWood{0.62f, 0.45f, 0.25f, 1};

hv::MeshBuilder::Part part(const std::shared_ptr<hv::Mesh>& mesh, hv::Vec3 at,
                           hv::Quat rotation = hv::Quat::identity()) {
    hv::MeshBuilder::Part p;
    p.mesh = mesh.get();
    p.position = at;
    p.rotation = rotation;
    return p;
}
}  // namespace

void SceneMeshes::paint(hv::GameObject& object, std::shared_ptr<hv::Mesh> mesh, hv::Color color) {
    object.addComponent<hv::MeshRenderer>(std::move(mesh),
                                          std::make_shared<hv::Material>(object.name(), color));
}

hv::GameObject& SceneMeshes::child(hv::Scene& scene, hv::GameObject& parent, const std::string& name,
                                   std::shared_ptr<hv::Mesh> mesh, hv::Color color, hv::Vec3 at,
                                   hv::Quat rotation) {
    hv::GameObject& o = scene.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    o.transform().setLocalRotation(rotation);
    paint(o, std::move(mesh), color);
    return o;
}

void SceneMeshes::prop(hv::Scene&, hv::GameObject& o, const std::string& kind, hv::Vec3 s) {
    if (kind == "tree") {
        auto trunk = hv::MeshBuilder::cylinder(0.15f * s.x, 0.4f * s.y, 6, {0.4f, 0.28f, 0.15f, 1});
        auto crown = hv::MeshBuilder::sphere(0.5f * s.x, 7, 5, {0.2f, 0.5f, 0.2f, 1});
        paint(o,
              hv::MeshBuilder::combine("tree",
                                       {part(trunk, {0, 0.2f * s.y, 0}), part(crown, {0, 0.7f * s.y, 0})}),
              {1, 1, 1, 1});
    } else if (kind == "building") {
        paint(o, hv::MeshBuilder::combine("building", {part(hv::MeshBuilder::box(s), {0, s.y * 0.5f, 0})}),
              {0.75f, 0.72f, 0.66f, 1});
    } else if (kind == "fence" || kind == "barrier") {
        hv::Color c = kind == "fence" ? kWood : hv::Color{0.9f, 0.2f, 0.15f, 1};
        paint(o, hv::MeshBuilder::combine(kind, {part(hv::MeshBuilder::box(s), {0, s.y * 0.5f, 0})}), c);
    } else if (kind == "cone") {
        auto base = hv::MeshBuilder::cylinder(0.3f * s.x, 0.08f, 8, {0.95f, 0.45f, 0.1f, 1});
        auto top = hv::MeshBuilder::cylinder(0.12f * s.x, 0.7f * s.y, 8, {0.95f, 0.45f, 0.1f, 1});
        paint(o,
              hv::MeshBuilder::combine("cone", {part(base, {0, 0.04f, 0}), part(top, {0, 0.35f * s.y, 0})}),
              {1, 1, 1, 1});
    } else if (kind == "sign") {
        auto post = hv::MeshBuilder::cylinder(0.05f, 2.2f * s.y, 6, kSteel);
        auto board = hv::MeshBuilder::box({1.2f * s.x, 0.6f * s.y, 0.05f}, {0.15f, 0.4f, 0.8f, 1});
        paint(o,
              hv::MeshBuilder::combine("sign",
                                       {part(post, {0, 1.1f * s.y, 0}), part(board, {0, 2.0f * s.y, 0.05f})}),
              {1, 1, 1, 1});
    } else {
        paint(o, hv::MeshBuilder::combine("rock", {part(hv::MeshBuilder::sphere(0.5f, 5, 4), {0, 0.3f, 0})}),
              {0.5f, 0.5f, 0.48f, 1});
        o.transform().setLocalScale(s);
    }
}

hv::GameObject& SceneMeshes::road(hv::Scene& scene, hv::GameObject& parent, const std::string& name,
                                  hv::Vec3 from, hv::Vec3 to, float width) {
    hv::Vec3 d = to - from;
    float length = std::hypot(d.x, d.z);
    float yaw = std::atan2(d.x, d.z) * 180.f / 3.14159265f;
    auto asphalt = hv::MeshBuilder::plane(width, length, {0.22f, 0.22f, 0.24f, 1});
    auto line = hv::MeshBuilder::plane(0.2f, length, {0.95f, 0.9f, 0.6f, 1});
    auto mesh = hv::MeshBuilder::combine("road", {part(asphalt, {0, 0, 0}), part(line, {0, 0.005f, 0})});
    hv::Vec3 mid = (from + to) * 0.5f;
    hv::GameObject& o = child(scene, parent, name, mesh, {1, 1, 1, 1}, {mid.x, mid.y + 0.01f, mid.z},
                              hv::Quat::euler(0, yaw, 0));
    o.addComponent<hv::MinimapRoad>(length, width);
    return o;
}
