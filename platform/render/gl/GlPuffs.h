#pragma once
// Draws the puffs of every Puffs component the scene shows, as
// PuffSimulation runs them: each puff a soft round cloud facing the camera,
// all of a frame's puffs sorted far to near and drawn in one call over the
// transparent pass. Purely visual: nothing here is seen by the game.
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/gl/PuffSimulation.h"

namespace hv {

class GlShader;
struct Mat4;

class GlPuffs {
public:
    GlPuffs();
    ~GlPuffs();
    GlPuffs(const GlPuffs&) = delete;
    GlPuffs& operator=(const GlPuffs&) = delete;

    void beginFrame() { m_sim.beginFrame(); }
    // See PuffSimulation::simulate.
    void simulate(const Puffs& puffs, Vec3 at, double now, float density = 1) {
        m_sim.simulate(puffs, at, now, density);
    }
    // `light` tints them (the scene's light: dim at night).
    void draw(const Mat4& viewProj, Vec3 camera, Quat cameraRotation, Color light);
    std::size_t count() const { return m_sim.count(); }

private:
    PuffSimulation m_sim;
    std::unique_ptr<GlShader> m_shader;
    std::vector<float> m_scratch;
    std::vector<std::pair<float, const PuffSimulation::Puff*>> m_order;
    unsigned m_vao = 0, m_vbo = 0;
};

}  // namespace hv
