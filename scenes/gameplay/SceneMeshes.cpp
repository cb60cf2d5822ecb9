/*
 * Gives objects their visible shape: prop() chooses a mesh by kind and paint() puts it on the
 * object with a new material. Buildings and rows are handed over as deferred builders, whose
 * lambdas capture by value because they may run after the caller's locals are gone.
 */
#include "scenes/gameplay/SceneMeshes.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshWriter.h"
#include "scenes/scenery/BuildingKit.h"
#include "scenes/scenery/PropKit.h"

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

namespace {

// `kind` from the prop kit, `count` of them `step` metres apart along x,
// each turned by `yaw`: fences and barrier lines as one mesh.
std::shared_ptr<hv::Mesh> row(const std::string& kind, int count, float step, float yaw, hv::Vec3 scale) {
    return hv::Mesh::deferred(kind + "Row", [kind, count, step, yaw, scale](hv::Mesh& out) {
        hv::MeshWriter w;
        auto one = scenery::PropKit::mesh(kind);
        // Taking off half of count - 1 centres the row on the origin: three pieces with a step of
        // 4 stand at -4, 0 and 4.
        for (int k = 0; k < count; ++k)
            w.append(*one, {(float(k) - float(count - 1) * 0.5f) * step, 0, 0}, hv::Quat::euler(0, yaw, 0),
                     scale);
        w.buildInto(out);
    });
}

}  // namespace

void SceneMeshes::prop(hv::Scene&, hv::GameObject& o, const std::string& kind, hv::Vec3 s) {
    const hv::Color white{1, 1, 1, 1};
    if (kind == "building") {
        scenery::BuildingSpec spec;
        spec.size = s;
        spec.wall = {0.88f, 0.84f, 0.76f, 1};
        spec.roofColor = {0.55f, 0.28f, 0.22f, 1};
        paint(o,
              hv::Mesh::deferred("building",
                                 [spec](hv::Mesh& out) {
                                     hv::MeshWriter body, glow;
                                     scenery::BuildingKit::build(spec, body, glow);
                                     body.buildInto(out);
                                 }),
              white);
    } else if (kind == "fence") {
        // Panels 4 m long down its longer side.
        bool alongZ = s.z > s.x;
        float length = std::max(s.x, s.z);
        // Rounds to the nearest whole panel but keeps at least one: a length of 10 gives 3 panels,
        // 3.33 apart.
        int panels = std::max(1, int(std::round(length / 4)));
        auto mesh = row("fencePanel", panels, length / float(panels), 0, {1, s.y, 1});
        paint(o, mesh, white);
        // row() lays panels along x. Multiplying on the right turns the fence in its own frame, so
        // the yaw it already has is kept.
        if (alongZ) o.transform().setLocalRotation(o.transform().localRotation() * hv::Quat::euler(0, 90, 0));
    } else if (kind == "barrier") {
        // Here the pieces are stretched to fit as well: a length of 5 gives 3 pieces 1.67 apart,
        // each scaled by 0.83 in x.
        int count = std::max(1, int(std::round(s.x / 2)));
        paint(o, row("barrier", count, s.x / float(count), 0, {s.x / float(count) / 2, 1, 1}), white);
    } else if (kind == "tree" || kind == "cone" || kind == "sign" || kind == "rock") {
        paint(o, scenery::PropKit::mesh(kind == "tree" ? "broadleaf" : kind), white);
        // For these kinds the size is a scale factor on the kit's mesh, not a measure in metres.
        o.transform().setLocalScale(s);
    } else {
        // A kind that matches no branch is drawn as a rock.
        paint(o, scenery::PropKit::mesh("rock"), white);
        o.transform().setLocalScale(s);
    }
}
