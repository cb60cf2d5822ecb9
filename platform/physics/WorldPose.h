#pragma once
// The world pose of an object, and the chain of objects it derives from.
// Matches Transform's rules: position = parent position + parent rotation x
// (parent scale * local position), rotation = parent rotation x local.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace hv {

struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();

    Vec3 transformPoint(Vec3 local) const {
        return position + rotation * Vec3{local.x * scale.x, local.y * scale.y, local.z * scale.z};
    }

    // Fills `chain` with the object and its ancestors (object first), so a
    // caller can tell later whether the object was moved to another parent.
    static WorldPose of(const GameObject& object, std::vector<const GameObject*>* chain = nullptr) {
        if (chain) {
            chain->clear();
            for (const GameObject* o = &object; o; o = o->parent()) chain->push_back(o);
        }
        // The transform keeps its world pose once derived.
        const Transform& t = object.transform();
        WorldPose pose;
        pose.position = t.position();
        pose.rotation = t.rotation();
        pose.scale = t.lossyScale();
        return pose;
    }

    static bool chainUnchanged(const GameObject& object, const std::vector<const GameObject*>& chain) {
        std::size_t i = 0;
        for (const GameObject* o = &object; o; o = o->parent(), ++i)
            if (i >= chain.size() || chain[i] != o) return false;
        return i == chain.size();
    }
};

inline bool nearlySame(Vec3 a, Vec3 b, float eps = 1e-5f) {
    return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps && std::abs(a.z - b.z) <= eps;
}
inline bool nearlySame(Quat a, Quat b, float eps = 1e-6f) {
    float d = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return d >= 1.f - eps;
}

}  // namespace hv
