#pragma once
// A figure that walks: its limbs are the instances of the MeshInstances on
// the component's object (one mesh, each limb scaled and tinted), swung
// about hips and shoulders in step with how fast the figure's parent goes
// over the ground: one step every `stride` metres, legs swinging against
// the arms, the body sinking as the legs spread so that a foot stays on the
// ground; standing, the limbs settle.
// While the Animation on the parent plays a clip named "fall" the whole
// figure topples backwards over the clip's length. Purely visual.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {

class Animation;
class MeshInstances;

class WalkCycle : public ComponentOf<WalkCycle> {
public:
    static constexpr const char* kTypeName = "WalkCycle";
    enum class Swing { None, LeftLeg, RightLeg, LeftArm, RightArm };

    struct Limb {
        Vec3 pivot;  // hip, shoulder or neck, in the figure's frame
        Vec3 size;   // of the limb's box
        Vec3 hang;   // from the pivot to the limb's centre, standing
        Color tint;
        Swing swing = Swing::None;
    };
    std::vector<Limb> limbs;
    float stride = 0.75f;   // metres a step
    float legSwing = 30.f;  // degrees either way at full stride
    float armSwing = 24.f;

    // Adds a limb and its instance.
    void addLimb(const Limb& limb);
    float phase() const { return m_phase; }     // radians, a step each pi
    float stepShare() const { return m_walk; }  // 0 standing .. 1 walking

    void start() override;
    void lateUpdate() override;
    void reflect(Reflector& r) override;

private:
    MeshInstances* instances();
    void pose();

    MeshInstances* m_instances = nullptr;
    Animation* m_animation = nullptr;
    Vec3 m_last;
    bool m_seen = false;
    float m_phase = 0, m_walk = 0, m_fall = 0;
};

}  // namespace hv
