// A transform keeps its world pose once derived: after any change to it, an
// ancestor or the hierarchy, what it gives must be exactly what the rules
// give from the local poses (position = parent position + parent rotation x
// (parent scale * local), rotation = parent rotation x local, normalised).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace world_pose_test {

using hv::GameObject;
using hv::Quat;
using hv::Vec3;

struct Tree {
    GameObject* root;
    GameObject* arm;
    GameObject* hand;
    GameObject* other;  // a second root to move the arm under
    std::vector<GameObject*> all() const { return {root, arm, hand, other}; }
};

Tree makeTree(hv::Scene& s, const std::string& tag) {
    Tree t;
    t.root = &s.createObject("root" + tag);
    t.arm = &s.createObject("arm" + tag, t.root);
    t.hand = &s.createObject("hand" + tag, t.arm);
    t.other = &s.createObject("other" + tag);
    t.root->transform().setPosition({1, 2, 3});
    t.arm->transform().setLocalPosition({0, 1, 0});
    t.arm->transform().setLocalScale({2, 2, 2});
    t.hand->transform().setLocalPosition({0.5f, 0, 0});
    t.other->transform().setPosition({-4, 0, 1});
    t.other->transform().setLocalEulerAngles({0, 90, 0});
    return t;
}

struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// The world pose worked out from the local poses up the chain, each time.
Pose derive(const GameObject& o) {
    const hv::Transform& t = o.transform();
    if (!o.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
    Pose p = derive(*o.parent());
    Vec3 l = t.localPosition(), ls = t.localScale();
    return {p.position + p.rotation * Vec3{l.x * p.scale.x, l.y * p.scale.y, l.z * p.scale.z},
            (p.rotation * t.localRotation()).normalized(),
            {p.scale.x * ls.x, p.scale.y * ls.y, p.scale.z * ls.z}};
}

void expectDerived(const Tree& tree, const std::string& after) {
    for (GameObject* o : tree.all()) {
        Pose want = derive(*o);
        const hv::Transform& t = o->transform();
        // Bit for bit: the physics reads these poses and must not drift.
        EXPECT_EQ(t.position(), want.position) << o->name() << " after " << after;
        EXPECT_EQ(t.rotation(), want.rotation) << o->name() << " after " << after;
        EXPECT_EQ(t.lossyScale(), want.scale) << o->name() << " after " << after;
    }
}

TEST(WorldPose, FollowsEveryChangeAboveAndBelowExactly) {
    struct Change {
        const char* what;
        std::function<void(const Tree&)> apply;
    } changes[] = {
        {"the root moves",
         [](const Tree& t) {
             t.root->transform().setPosition({5, 0, -2});
         }},
        {"the root turns", [](const Tree& t) { t.root->transform().setRotation(Quat::euler(10, 30, 0)); }},
        {"the root grows",
         [](const Tree& t) {
             t.root->transform().setLocalScale({1, 3, 1});
         }},
        {"the arm turns locally",
         [](const Tree& t) {
             t.arm->transform().rotate({0, 0, 45});
         }},
        {"the arm is set by Euler angles",
         [](const Tree& t) {
             t.arm->transform().setLocalEulerAngles({5, 0, 5});
         }},
        {"the hand moves in the world",
         [](const Tree& t) {
             t.hand->transform().setPosition({0, 0, 0});
         }},
        {"the hand turns in the world",
         [](const Tree& t) { t.hand->transform().setRotation(Quat::euler(0, 200, 0)); }},
        {"the arm goes under another root", [](const Tree& t) { t.arm->setParent(t.other); }},
        {"that root moves",
         [](const Tree& t) {
             t.other->transform().translate({0, 3, 0});
         }},
        {"the arm goes to the top, its local pose kept",
         [](const Tree& t) { t.arm->setParent(nullptr, false); }},
        {"the arm goes back", [](const Tree& t) { t.arm->setParent(t.root); }},
        {"the root turns about a point",
         [](const Tree& t) {
             t.root->transform().rotateAround({0, 0, 0}, {0, 1, 0}, 33);
         }},
    };
    hv::Scene* scene = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) { scene = &s; });
    Tree tree = makeTree(*scene, "");
    for (const Change& c : changes) {
        // Asked first, so that every pose is held when the change comes.
        expectDerived(tree, std::string("nothing, before ") + c.what);
        c.apply(tree);
        expectDerived(tree, c.what);
    }
}

}  // namespace world_pose_test
