/*
 * Draws strips on the ground as quads in a single mesh. mark() joins each new point to the open
 * end of its track and stores a quad, lift() breaks the strip, and lateUpdate() hands a changed
 * set to the mesh for build(). awake() has to come first, as it creates that mesh and sets up its
 * renderer.
 */
#include "platform/render/TrailMarks.h"

#include <algorithm>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace hv {

namespace {
constexpr float kLift = 0.025f;  // m above the ground
}

void TrailMarks::awake() {
    auto mesh = std::make_shared<Mesh>("marks");
    // Taken before the move below; m_mesh owns nothing and relies on the renderer keeping the
    // mesh.
    m_mesh = mesh.get();
    auto material = std::make_shared<Material>("marks", Color{1, 1, 1, 0.99f});
    material->setShading(Material::Shading::Unlit);
    auto* r = gameObject().getComponent<MeshRenderer>();
    if (!r) r = &gameObject().addComponent<MeshRenderer>();
    r->setMesh(std::move(mesh));
    r->setMaterial(std::move(material));
    r->setCastShadows(false);
}

void TrailMarks::mark(int track, Vec3 point, Vec3 normal, Vec3 across, float strength) {
    if (track < 0) return;
    if (std::size_t(track) >= m_ends.size()) m_ends.resize(std::size_t(track) + 1);
    End& e = m_ends[std::size_t(track)];
    Vec3 n = normal.normalized(), side = across.normalized() * (width * 0.5f);
    Vec3 p = point + n * kLift;
    Vec3 a = p - side, b = p + side;
    strength = clamp01(strength);
    if (!e.open) {
        e = {a, b, strength, true};
        return;
    }
    // The stored end stays where it was, so short moves add up until they reach kStep.
    if (Vec3::distance((e.a + e.b) * 0.5f, p) < kStep) return;
    Quad q{e.a, e.b, a, b, n, e.strength, strength};
    if (m_quads.size() < std::size_t(kMaxQuads)) {
        m_quads.push_back(q);
    } else {
        // Once full, the list works as a ring: the oldest quad is overwritten and m_oldest moves
        // on, wrapping at the end.
        m_quads[m_oldest] = q;
        m_oldest = (m_oldest + 1) % m_quads.size();
    }
    e = {a, b, strength, true};
    m_changed = true;
}

// Stored quads stay; the next mark() on this track only sets a new start, so no quad spans the
// gap.
void TrailMarks::lift(int track) {
    if (track >= 0 && std::size_t(track) < m_ends.size()) m_ends[std::size_t(track)].open = false;
}

void TrailMarks::build(Mesh& mesh, const std::vector<Quad>& quads, Color color) {
    std::vector<Vec3> v, nrm;
    std::vector<Color> c;
    std::vector<std::uint32_t> idx;
    v.reserve(quads.size() * 4);
    for (const Quad& q : quads) {
        auto base = std::uint32_t(v.size());
        for (Vec3 p : {q.a0, q.b0, q.b1, q.a1}) v.push_back(p), nrm.push_back(q.normal);
        Color c0 = color, c1 = color;
        // Each end's strength scales its own alpha, so the quad fades from one to the other.
        c0.a *= q.s0, c1.a *= q.s1;
        c.insert(c.end(), {c0, c0, c1, c1});
        // Both windings: a strip is seen from above whichever way it ran.
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3, base, base + 2, base + 1,
                               base, base + 3, base + 2});
    }
    mesh.set(std::move(v), std::move(nrm), std::move(c), std::move(idx));
}

// However many marks came since the last call, the mesh is given one build. The lambda holds
// copies of the quads and colour, not this object.
void TrailMarks::lateUpdate() {
    if (!m_changed || !m_mesh) return;
    m_changed = false;
    // The marks as they are now, for a build that may come later.
    m_mesh->defer([quads = m_quads, c = color](Mesh& m) { build(m, quads, c); });
}

void TrailMarks::reflect(Reflector& r) {
    r.field("quads", [this] { return FieldValue{int(m_quads.size())}; });
}

}  // namespace hv
