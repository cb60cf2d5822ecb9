// Level buttons follow the stored mode's progress key, read with default 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "menu/LevelIconController.h"
#include "platform/core/GameObject.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "play/PrefKeys.h"

namespace {

// Each case builds its own engine and leaves button and padlock in a state the controller has to
// correct. In the career and parking cases the button starts opposite to the expected result, so a
// controller that did nothing would fail. Free mode and an empty store start and end alike, since
// there the button must be left alone.
TEST(LevelIconController, ButtonIsUsableAndUnlockedExactlyWhileItsLevelIsOpenUnderTheStoredMode) {
    struct Case {
        const char* why;
        std::vector<std::pair<const char*, int>> prefs;
        int level;
        // Sets the padlock as well as the button, so it describes the state before the
        // controller's first frame, not a stored value.
        bool startsUsable;
        bool expected;
    };
    const Case cases[] = {
        {"career, empty store: level 1 is open", {{keys::kMode, 3}}, 1, false, true},
        {"career, empty store: level 2 is locked", {{keys::kMode, 3}}, 2, true, false},
        {"career: up to TruckLevelCompleted",
         {{keys::kMode, 3}, {keys::kTruckLevelCompleted, 6}},
         6,
         false,
         true},
        {"career: one past it is locked",
         {{keys::kMode, 3}, {keys::kTruckLevelCompleted, 6}},
         7,
         true,
         false},
        {"parking follows parkingunlock", {{keys::kMode, 4}, {keys::kParkingUnlock, 4}}, 4, false, true},
        {"parking ignores career progress",
         {{keys::kMode, 4}, {keys::kTruckLevelCompleted, 15}},
         2,
         true,
         false},
        {"time trial follows TimeModeLevelCompleted",
         {{keys::kMode, 2}, {keys::kTimeModeLevelCompleted, 9}},
         9,
         false,
         true},
        {"time trial: beyond it is locked",
         {{keys::kMode, 2}, {keys::kTimeModeLevelCompleted, 9}},
         10,
         true,
         false},
        {"free mode leaves a usable button usable", {{keys::kMode, 1}}, 12, true, true},
        {"free mode leaves a locked button locked", {{keys::kMode, 1}}, 1, false, false},
        {"no mode stored leaves the button as it is", {}, 5, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Filled in by the scene builder below. The scene owns both objects, so the pointers hold
        // only while this case's engine lives.
        hv::Button* button = nullptr;
        hv::GameObject* lock = nullptr;
        hvtest::TestEngine t([&](hv::Scene& s) {
            auto& o = s.createObject("PlayLevel");
            button = &o.addComponent<hv::Button>();
            lock = &s.createObject("lock", &o);
            // The padlock starts shown when the button starts usable, which is the wrong way round
            // in every case. Even where the mode leaves the button alone, as in free mode, the
            // frame still has to bring the padlock into line with it.
            lock->setActive(c.startsUsable);
            o.addComponent<LevelIconController>(c.level);
        });
        // Stored after the scene is built and before its first frame, so the controller must read
        // the store while running, not when constructed.
        for (auto [key, value] : c.prefs) hv::Prefs::instance()->SetInt(key, value);
        button->setInteractable(c.startsUsable);
        t.frames(1);
        EXPECT_EQ(button->interactable(), c.expected);
        EXPECT_EQ(lock->activeSelf(), !c.expected) << "the padlock shows exactly while the level is closed";
    }
}

// Level 3 is closed in career, where nothing is stored and the default of 1 counts. It is open in
// parking, where 5 is stored. Changing only the mode key between the two frames must therefore
// flip the button.
TEST(LevelIconController, FollowsAChangeOfModeAtOnceAndRecordsWhatItRead) {
    hv::Button* button = nullptr;
    LevelIconController* icon = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        auto& o = s.createObject("PlayLevel(3)");
        button = &o.addComponent<hv::Button>();
        icon = &o.addComponent<LevelIconController>(3);
    });
    auto* p = hv::Prefs::instance();
    p->SetInt(keys::kMode, 3);
    p->SetInt(keys::kParkingUnlock, 5);
    t.frames(1);
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(icon->n, 1);
    EXPECT_EQ(icon->m, 5);
    EXPECT_EQ(icon->o, 1);
    p->SetInt(keys::kMode, 4);
    t.frames(1);
    EXPECT_TRUE(button->interactable());
}

}  // namespace
