// The mode buttons' padlocks follow the stored unlocks every frame.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "TestEngine.h"
#include "menu/ModeLockBadge.h"
#include "platform/core/GameObject.h"
#include "platform/store/Prefs.h"
#include "play/PrefKeys.h"

namespace {

// The cases sit on both sides of each threshold. Parking stays locked at 14 career levels and
// opens at 15, and time trial stays locked at 11 parking levels and opens at 12. A purchase flag
// opens a mode with no progress stored.
TEST(ModeLockBadge, ThePadlockShowsExactlyWhileTheModeIsLocked) {
    struct Case {
        const char* why;
        RunMode mode;
        std::vector<std::pair<const char*, int>> prefs;
        bool locked;
    };
    const Case cases[] = {
        {"parking, first start", RunMode::Parking, {}, true},
        {"parking, one career level short", RunMode::Parking, {{keys::kTruckLevelCompleted, 14}}, true},
        {"parking, career done", RunMode::Parking, {{keys::kTruckLevelCompleted, 15}}, false},
        {"parking, bought", RunMode::Parking, {{keys::kParkingModeBuy, 1}}, false},
        {"time trial, parking short", RunMode::TimeTrial, {{keys::kParkingUnlock, 11}}, true},
        {"time trial, parking done", RunMode::TimeTrial, {{keys::kParkingUnlock, 12}}, false},
        {"time trial, bought", RunMode::TimeTrial, {{keys::kTimeModeBuy, 1}}, false},
        {"free mode, first start", RunMode::Free, {}, true},
        {"free mode, time trial done", RunMode::Free, {{keys::kTimeModeLevelCompleted, 15}}, false},
        {"free mode, bought", RunMode::Free, {{keys::kFreeModeBuy, 1}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        hv::GameObject* lock = nullptr;
        hvtest::TestEngine t([&](hv::Scene& s) {
            auto& button = s.createObject("modelock");
            lock = &s.createObject("lock", &button);
            // The padlock starts in the opposite of the expected state, so a badge that never
            // touched it would fail every case.
            lock->setActive(!c.locked);
            button.addComponent<ModeLockBadge>(c.mode);
        });
        // Written after the badge is constructed, so it has to read the store during the frame.
        for (auto [key, value] : c.prefs) hv::Prefs::instance()->SetInt(key, value);
        t.frames(1);
        EXPECT_EQ(lock->activeSelf(), c.locked);
    }
}

// The same badge must first show the padlock with nothing stored, then drop it one frame after the
// flag is written. The scene is not rebuilt between the two, so a badge that read the store only
// once would fail.
TEST(ModeLockBadge, APurchaseTakesThePadlockOffAtOnce) {
    hv::GameObject* lock = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        auto& button = s.createObject("freemodelock");
        lock = &s.createObject("lock", &button);
        button.addComponent<ModeLockBadge>(RunMode::Free);
    });
    t.frames(1);
    EXPECT_TRUE(lock->activeSelf());
    hv::Prefs::instance()->SetInt(keys::kFreeModeBuy, 1);
    t.frames(1);
    EXPECT_FALSE(lock->activeSelf());
}

}  // namespace
