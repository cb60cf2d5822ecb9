/*
 * Builds loose load pieces as scene objects, each a tagged rigid body whose colliders take their
 * surface from material(). Every maker gets its body from piece(), directly or through lying(),
 * and then adds its shape. The bottle's collider comes from bottleOutline and the bunk's stakes
 * from stakeSize and stakeAt, so a model built from the same functions matches what collides. No
 * state is kept between calls.
 */
#include "platform/vehicle/CargoPieces.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConvexCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/Rigidbody.h"

namespace hv {
namespace {
// Gives the body, mass and tag but no collider: the caller must add one, or the piece has no shape
// to rest on the bed with.
GameObject& piece(Scene& scene, GameObject* parent, const char* name, Vec3 position, float mass) {
    GameObject& o = scene.createObject(name, parent);
    o.setTag("cargo");
    o.transform().setLocalPosition(position);
    auto& rb = o.addComponent<Rigidbody>();
    rb.setMass(mass);
    rb.setAngularDrag(0.2f);
    return o;
}

// A cylinder along local Z with flat ends, as logs and pipes are drawn.
GameObject& lying(Scene& scene, GameObject* parent, const char* name, Vec3 position, float radius,
                  float length, float mass) {
    GameObject& o = piece(scene, parent, name, position, mass);
    o.addComponent<CylinderCollider>(radius, length, 2).setMaterial(CargoPieces::material());
    return o;
}
}  // namespace

GameObject& CargoPieces::crate(Scene& scene, GameObject* parent, Vec3 position, Vec3 size, float mass) {
    GameObject& o = piece(scene, parent, "crate", position, mass);
    o.addComponent<BoxCollider>(size).setMaterial(material());
    return o;
}

GameObject& CargoPieces::barrel(Scene& scene, GameObject* parent, Vec3 position, float radius, float height,
                                float mass) {
    GameObject& o = piece(scene, parent, "barrel", position, mass);
    o.addComponent<CylinderCollider>(radius, height, 1).setMaterial(material());
    return o;
}

std::vector<Vec2> CargoPieces::bottleOutline(float r, float h) {
    const float b = -h / 2, t = h / 2;
    const float collar = std::min(0.14f * h, 0.6f * r), guard = 0.42f * r;
    // With r = 0.2 and h = 1 the collar is min(0.14, 0.12) = 0.12, so the dome starts at 0.5 -
    // 0.12 - 0.11 = 0.27 and ends at 0.38.
    const float shoulder = t - collar - 0.55f * r;  // where the dome starts
    std::vector<Vec2> o = {{0, b}, {r * 0.9f, b}, {r * 0.9f, b + 0.04f}, {r, b + 0.07f}, {r, shoulder}};
    // The dome: a quarter ellipse from the wall in to the collar's foot.
    for (int i = 1; i <= 5; ++i) {
        float a = 0.5f * kPi * float(i) / 5.f;
        // Counting starts at 1 because the wall's top point is already in the list; at i = 5 the
        // cosine is zero and the point lands at x = guard.
        o.push_back({guard + (r - guard) * std::cos(a), shoulder + (t - collar - shoulder) * std::sin(a)});
    }
    // The guard collar, open at the top, the valve inside it.
    o.insert(o.end(), {{guard, t},
                       {guard * 0.86f, t},
                       {guard * 0.86f, t - collar * 0.7f},
                       {r * 0.12f, t - collar * 0.7f},
                       {r * 0.12f, t - collar * 0.25f},
                       {0, t - collar * 0.25f}});
    return o;
}

GameObject& CargoPieces::bottle(Scene& scene, GameObject* parent, Vec3 position, float radius, float height,
                                float mass) {
    GameObject& o = piece(scene, parent, "bottle", position, mass);
    std::vector<Vec3> hull;
    for (Vec2 p : bottleOutline(radius, height)) {
        // A point on the axis turns into itself, so it goes in once instead of sixteen times. Two
        // outline points lie there and 14 do not: 14 * 16 + 2 = 226 hull points.
        if (p.x <= 0) {
            hull.push_back({0, p.y, 0});
            continue;
        }
        for (int k = 0; k < kBottleSides; ++k) {
            float a = 2 * kPi * float(k) / float(kBottleSides);
            hull.push_back({p.x * std::cos(a), p.y, p.x * std::sin(a)});
        }
    }
    o.addComponent<ConvexCollider>(std::move(hull)).setMaterial(material());
    return o;
}

GameObject& CargoPieces::log(Scene& scene, GameObject* parent, Vec3 position, float radius, float length,
                             float mass) {
    return lying(scene, parent, "log", position, radius, length, mass);
}

GameObject& CargoPieces::pipe(Scene& scene, GameObject* parent, Vec3 position, float radius, float length,
                              float mass) {
    return lying(scene, parent, "pipe", position, radius, length, mass);
}

Vec3 CargoPieces::stakeSize(Vec3 size, float stakeHeight) {
    return {0.08f, stakeHeight, std::min(size.z, 0.12f)};
}

Vec3 CargoPieces::stakeAt(Vec3 size, float stakeHeight, float side) {
    // Puts the stake's outer face flush with the beam's end and its foot on the beam's top. A beam
    // 2.4 wide and 0.3 high with a 1.0 stake gives x = 1.16 and y = 0.65.
    return {side * (size.x - stakeSize(size, stakeHeight).x) * 0.5f, (size.y + stakeHeight) * 0.5f, 0};
}

GameObject& CargoPieces::bunk(Scene& scene, GameObject* parent, Vec3 position, Vec3 size, float stakeHeight,
                              float mass) {
    GameObject& o = piece(scene, parent, "bunk", position, mass);
    o.addComponent<BoxCollider>(size).setMaterial(material());
    for (float side : {-1.f, 1.f}) {
        // The stakes are plain children with no Rigidbody or tag set here, so a bunk is one cargo
        // piece and not three.
        GameObject& stake = scene.createObject("stake", &o);
        stake.transform().setLocalPosition(stakeAt(size, stakeHeight, side));
        stake.addComponent<BoxCollider>(stakeSize(size, stakeHeight)).setMaterial(material());
    }
    return o;
}

}  // namespace hv
