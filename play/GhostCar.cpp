/*
 * Builds the ghost once in start(), then moves it as a single object. When the selection has no
 * level, ghosts are off or no track loads, start() leaves the track and the body empty, and
 * update() takes that as its sign to do nothing. The copied parts hang under this object, so
 * setting its pose carries them all along.
 */
#include "play/GhostCar.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "play/Ghosts.h"
#include "play/RunClock.h"

namespace {

// The truck's shape with its colours washed towards white, so that the tint
// reads as a ghost and only a hint of the paint shows.
std::shared_ptr<hv::Mesh> paled(const hv::Mesh& mesh) {
    // The colours are a copy, so the truck's own mesh keeps its paint. A channel of 0.2 goes 0.65
    // of the way to 1: 0.2 + 0.65 * 0.8 = 0.72.
    std::vector<hv::Color> colours = mesh.colors();
    for (hv::Color& c : colours) c = hv::Color::lerp(c, {1, 1, 1, 1}, 0.65f);
    auto copy = std::make_shared<hv::Mesh>(mesh.name() + " ghost");
    copy->set(mesh.vertices(), mesh.normals(), std::move(colours), mesh.indices());
    return copy;
}

}  // namespace

void GhostCar::start() {
    auto level = BestTimes::ofSelection();
    if (!level || !Ghosts::enabled()) return;
    m_track = Ghosts::load(*level);
    if (!m_track) return;
    // Truck numbers start at 1 and the list at 0, so truck 3 is trucks[2]. decode() has refused
    // numbers below 1, which leaves only the upper end to check. Without a truck the body stays
    // empty and nothing is drawn.
    hv::GameObject* truck =
        m_track->truck <= int(trucks.size()) ? trucks[std::size_t(m_track->truck - 1)] : nullptr;
    m_body = &scene().createObject("body", &gameObject());
    if (truck) {
        auto glass = std::make_shared<hv::Material>("ghost", kTint);
        dress(*truck, *m_body, glass);
    }
    m_body->setActive(false);
}

// Mirrors the parts of `from` that draw, with their local poses, sharing
// their meshes and painting them in one translucent material.
void GhostCar::dress(const hv::GameObject& from, hv::GameObject& to,
                     const std::shared_ptr<hv::Material>& glass) {
    for (hv::GameObject* child : from.children()) {
        // A branch that draws nothing is left out whole. A child that only holds drawing parts is
        // still copied, because its local pose places them.
        if (child->getComponentsInChildren<hv::MeshRenderer>(true).empty()) continue;
        hv::GameObject& part = scene().createObject(child->name(), &to);
        part.transform().setLocalPosition(child->transform().localPosition());
        part.transform().setLocalRotation(child->transform().localRotation());
        part.transform().setLocalScale(child->transform().localScale());
        if (auto* look = child->getComponent<hv::MeshRenderer>(); look && look->mesh()) {
            auto& copy = part.addComponent<hv::MeshRenderer>(paled(*look->mesh()), glass);
            copy.setCastShadows(false);
        }
        dress(*child, part, glass);
    }
}

void GhostCar::update() {
    if (!m_track || !m_body || !clock || !clock->started()) return;
    GhostPose pose = m_track->at(clock->seconds());
    gameObject().transform().setPosition(pose.position);
    gameObject().transform().setRotation(pose.rotation);
    // Shown only after the first recorded pose is set, so the ghost is never seen waiting at this
    // object's starting place.
    if (!m_body->activeSelf()) m_body->setActive(true);
}

void GhostCar::reflect(hv::Reflector& r) {
    r.field("loaded", [this] { return hv::FieldValue{loaded()}; });
    r.field("shown", [this] { return hv::FieldValue{m_body && m_body->activeInHierarchy()}; });
    r.field("timeMs", [this] { return hv::FieldValue{m_track ? m_track->timeMs : 0}; });
}
