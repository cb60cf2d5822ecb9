/*
 * Animates a figure's limbs from how its parent, or the object itself if it has none, really
 * moves. lateUpdate() measures the ground covered since the last frame, derives the walk strength
 * m_walk and the stride phase m_phase from it, takes the topple m_fall from the "fall" clip, and
 * pose() turns these into one pose per limb. Limb i drives instance i, so both lists must keep the
 * same order.
 */
#include "platform/anim/WalkCycle.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshInstances.h"

namespace hv {

namespace {
constexpr float kSettle = 6.f;  // 1/s: how fast the limbs settle or take up the stride
}

MeshInstances* WalkCycle::instances() {
    if (!m_instances) m_instances = gameObject().getComponent<MeshInstances>();
    return m_instances;
}

void WalkCycle::addLimb(const Limb& limb) {
    limbs.push_back(limb);
    if (MeshInstances* mi = instances())
        mi->add(limb.pivot + limb.hang, Quat::identity(), limb.size, limb.tint);
}

void WalkCycle::start() {
    m_instances = nullptr;
    MeshInstances* mi = instances();
    // Limbs can be put in the public list without addLimb(), or added before there is a
    // MeshInstances; a differing count means the instances must be rebuilt.
    if (mi && mi->size() != limbs.size()) {
        mi->clear();
        for (const Limb& l : limbs) mi->add(l.pivot + l.hang, Quat::identity(), l.size, l.tint);
    }
    GameObject* walker = gameObject().parent() ? gameObject().parent() : &gameObject();
    m_animation = walker->getComponent<Animation>();
}

void WalkCycle::lateUpdate() {
    const float dt = Time::deltaTime();
    // While time stands still the pose is left alone, and walked / dt below would divide by zero.
    if (dt <= 0) return;
    const Transform* walker = transform().parent() ? transform().parent() : &transform();
    Vec3 at = walker->position();
    float walked = 0;
    if (m_seen) {
        Vec3 d = at - m_last;
        d.y = 0;
        walked = d.length();
        if (walked > 2.f) walked = 0;  // a teleport, not a step
    }
    m_last = at, m_seen = true;
    // 1.2 m/s and above counts as full stride; 0.6 m/s aims for half the swing.
    float wanted = std::clamp(walked / dt / 1.2f, 0.f, 1.f);
    m_walk += (wanted - m_walk) * std::min(1.f, kSettle * dt);
    // One stride adds pi, so a full swing cycle takes two; the wrap keeps the float small and
    // precise.
    m_phase = std::fmod(m_phase + walked / std::max(stride, 0.1f) * kPi, 2 * kPi);
    bool falling = m_animation && m_animation->isPlaying("fall");
    if (falling && m_animation->currentClip())
        m_fall = std::max(m_fall, std::clamp(m_animation->normalizedTime(), 0.f, 1.f));
    pose();
}

void WalkCycle::pose() {
    MeshInstances* mi = instances();
    if (!mi) return;
    const float s = std::sin(m_phase) * m_walk;
    // The body sinks as the legs spread, so that a foot stays on the ground.
    float leg = 0;
    for (const Limb& l : limbs)
        if (l.swing == Swing::LeftLeg || l.swing == Swing::RightLeg)
            leg = std::max(leg, std::fabs(l.hang.y) + l.size.y * 0.5f);
    // A leg of length 1 swung 30 degrees reaches down only cos 30 = 0.87, so the body drops by
    // 0.13.
    const float lift = -leg * (1 - std::cos(legSwing * s * kPi / 180.f));
    // Toppling backwards about the heels.
    const Quat fall = Quat::angleAxis(-88.f * m_fall * m_fall, Vec3::right());
    for (std::size_t i = 0; i < limbs.size() && i < mi->size(); ++i) {
        const Limb& l = limbs[i];
        float angle = 0;
        switch (l.swing) {
            case Swing::LeftLeg: angle = legSwing * s; break;
            case Swing::RightLeg: angle = -legSwing * s; break;
            case Swing::LeftArm: angle = -armSwing * s; break;
            case Swing::RightArm: angle = armSwing * s; break;
            case Swing::None: break;
        }
        Quat turn = Quat::angleAxis(angle, Vec3::right());
        Vec3 centre = l.pivot + turn * l.hang + Vec3{0, lift, 0};
        // The fall turns the centre as well as the limb, so the figure tips as one body about its
        // origin.
        mi->setPose(i, fall * centre, fall * turn);
    }
}

void WalkCycle::reflect(Reflector& r) {
    r.field("stride", stride);
    r.field("walking", [this] { return FieldValue{m_walk}; });
    r.field("phase", [this] { return FieldValue{m_phase}; });
}

}  // namespace hv
