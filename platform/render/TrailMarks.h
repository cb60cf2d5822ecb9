#pragma once
// Marks left on the ground (a tyre's skid): strips of dark, see-through
// quads laid where something slid, `width` wide, a little above the ground.
// Each track (a wheel) extends its strip while it marks and ends it when
// lifted; the next mark starts a new strip. The oldest quads give way once
// kMaxQuads are laid. The marks are in world space, drawn by the
// MeshRenderer the component puts on its object (keep that object at the
// origin); their mesh is made only when something draws it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {

class Mesh;

class TrailMarks : public ComponentOf<TrailMarks> {
public:
    static constexpr const char* kTypeName = "TrailMarks";
    static constexpr int kMaxQuads = 500;
    static constexpr float kStep = 0.3f;  // m between a strip's points

    float width = 0.32f;
    Color color{0.05f, 0.05f, 0.06f, 0.55f};

    TrailMarks() = default;
    TrailMarks(const TrailMarks& o) : ComponentOf(o), width(o.width), color(o.color) {}

    // Extends track `track`'s strip to `point` on ground facing `normal`;
    // `across` is the way across the strip, `strength` 0..1 how dark.
    void mark(int track, Vec3 point, Vec3 normal, Vec3 across, float strength);
    // Ends the track's strip.
    void lift(int track);
    std::size_t quads() const { return m_quads.size(); }

    void awake() override;
    void lateUpdate() override;
    void reflect(Reflector& r) override;

private:
    struct End {
        Vec3 a, b;  // the strip's last edge
        float strength = 0;
        bool open = false;
    };
    struct Quad {
        Vec3 a0, b0, a1, b1, normal;
        float s0, s1;
    };
    static void build(Mesh& mesh, const std::vector<Quad>& quads, Color color);

    std::vector<End> m_ends;
    std::vector<Quad> m_quads;  // a ring once full
    std::size_t m_oldest = 0;
    bool m_changed = false;
    Mesh* m_mesh = nullptr;
};

}  // namespace hv
