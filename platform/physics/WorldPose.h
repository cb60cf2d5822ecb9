#pragma once
// The world pose of an object computed in one walk up its parent chain
// (Transform::position() and rotation() each walk it again per level).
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
        const GameObject* stackBuf[16];
        std::vector<const GameObject*> overflow;
        int n = 0;
        if (chain) chain->clear();
        for (const GameObject* o = &object; o; o = o->parent()) {
            if (chain) chain->push_back(o);
            if (n < 16)
                stackBuf[n++] = o;
            else
                overflow.push_back(o);
        }
        WorldPose pose;
        bool first = true;
        auto apply = [&](const GameObject* o) {
            const Transform& t = o->transform();
            if (first) {
                pose.position = t.localPosition();
                pose.rotation = t.localRotation();
                pose.scale = t.localScale();
                first = false;
                return;
            }
            pose.position = pose.transformPoint(t.localPosition());
            pose.rotation = (pose.rotation * t.localRotation()).normalized();
            Vec3 s = t.localScale();
            pose.scale = {pose.scale.x * s.x, pose.scale.y * s.y, pose.scale.z * s.z};
        };
        for (auto it = overflow.rbegin(); it != overflow.rend(); ++it) apply(*it);
        for (int i = n - 1; i >= 0; --i) apply(stackBuf[i]);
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
