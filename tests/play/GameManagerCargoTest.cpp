// The body list of truck and load, and freezing and releasing it.
#include <gtest/gtest.h>

#include "RunFixture.h"
#include "platform/physics/Rigidbody.h"
#include "play/GameManager.h"

namespace {

TEST(GameplayCargo, LoadedSetJoinsTheTrucksBodyInTheList) {
    struct Case {
        int level;
        int truckNo;
        std::size_t bodies;
        float pieceMass;
        const char* why;
    } cases[] = {
        {1, 1, 3, 10, "truck body, then the two pieces of set 0 at mass 10 (levels up to 3)"},
        {5, 2, 3, 40, "level 5 keeps the pieces' own masses"},
        {2, 4, 2, 40, "truck 4: every body under the truck (and its trailer), no cargo"},
    };
    // Truck 4 is run at level 2 on purpose: the pieces still weigh 40 there, so the lighter mass
    // of the low levels is not applied when that truck is driven.
    for (const auto& c : cases) {
        RunFixture f({{"mode", 3}, {"StartTruckLevel", c.level}, {"TruckNo", c.truckNo}});
        f.t->frames(1);
        f.gm->instructionfalse();
        // The cargo appears half a second after driving starts, and the body list is rebuilt in a
        // frame after that. 0.6 s covers both.
        f.t->seconds(0.6f);
        EXPECT_FALSE(f.gm->SpawnCargo()) << "the mark is consumed by the next frame";
        ASSERT_EQ(f.gm->attachRigidBodies.size(), c.bodies) << c.why;
        // The truck's own body has to stay first in the list, ahead of the cargo pieces.
        EXPECT_EQ(&f.gm->attachRigidBodies[0]->gameObject(), f.gm->finalJeep) << c.why;
        hv::GameObject* set = f.gm->cargoObjects[std::size_t(f.gm->cargoObjectNumber)];
        for (auto* piece : set->getComponentsInChildren<hv::Rigidbody>())
            EXPECT_FLOAT_EQ(piece->mass(), c.pieceMass) << c.why;
    }
}

TEST(GameplayCargo, TheLoadRidesToTheCargoPoseOfTheDrivenTruck) {
    RunFixture f({{"mode", 3}, {"StartTruckLevel", 2}, {"TruckNo", 3}});
    f.t->frames(1);
    f.gm->instructionfalse();
    f.t->seconds(0.6f);
    // Pose and holder are both read after the wait, so they are compared at the same moment and
    // the small tolerance only has to absorb the settling.
    hv::Vec3 pose = f.find("cargoSpwanPoint3")->transform().position();
    hv::Vec3 holder = f.gm->cargo->transform().position();
    // The truck settles a little under its load after the placement.
    EXPECT_NEAR(holder.x, pose.x, 0.05);
    EXPECT_NEAR(holder.y, pose.y, 0.05);
    EXPECT_NEAR(holder.z, pose.z, 0.05);
    hv::Vec3 poseForward = f.find("cargoSpwanPoint3")->transform().forward();
    // The dot product of two unit directions is 1 when they point the same way, so this compares
    // headings without comparing angles.
    EXPECT_NEAR(hv::Vec3::dot(poseForward, f.gm->cargo->transform().forward()), 1, 1e-3)
        << "and its rotation";
}

TEST(GameplayCargo, FreezingAndReleasingSetsTheFlagsWithoutTogglingThem) {
    RunFixture f({{"mode", 3}, {"StartTruckLevel", 1}, {"TruckNo", 1}});
    f.t->frames(1);
    f.gm->instructionfalse();
    f.t->seconds(0.6f);
    // Two calls tell setting from toggling: a toggle would be back at its starting value after the
    // second call and the check below would fail.
    for (int twice = 0; twice < 2; ++twice) f.gm->DeactivateRigidbodies();
    for (auto* b : f.gm->attachRigidBodies) EXPECT_TRUE(b->isKinematic());
    for (int twice = 0; twice < 2; ++twice) f.gm->ActivateRigidbodies();
    for (auto* b : f.gm->attachRigidBodies) EXPECT_FALSE(b->isKinematic());
    EXPECT_EQ(f.gm->attachRigidBodies.size(), 3u) << "the list itself is unchanged";
}

TEST(GameplayCargo, AMarkWithoutLoadedCargoRebuildsFromSetZero) {
    RunFixture f({{"mode", 3}, {"StartTruckLevel", 9}, {"TruckNo", 1}});
    f.t->frames(1);
    f.gm->instructionfalse();
    f.t->seconds(1);
    EXPECT_TRUE(f.gm->attachRigidBodies.empty()) << "levels without cargo never mark the list";
    // The call marks the list and the rebuild happens in the next frame, so the size may only be
    // checked after that frame has run.
    f.gm->SpawnCargo(true);
    f.t->frames(1);
    // Set 0 is not active, so only the truck's body is collected.
    EXPECT_EQ(f.gm->attachRigidBodies.size(), 1u);
}

}  // namespace
