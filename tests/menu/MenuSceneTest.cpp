// The "MainMenu" scene as built from assets: every controller reference is
// wired, and each referenced object carries the name of its field, which is
// how tests and scenarios address it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "MenuSceneFixture.h"
#include "menu/Loadiing.h"
#include "menu/RotateAroundCar.h"
#include "menu/musiccontrol.h"
#include "menu/soundcontrol.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshInstances.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "services/RewardVideoManager.h"

namespace {

using menutest::MenuScene;

// Walks a table of field names and objects and compares each object's name with its field. A new
// reference needs a row here, and its scene object must have the field's name, or lookups by that
// name will not find it.
TEST(MenuScene, EveryControllerReferenceIsWiredToTheObjectNamedAfterIt) {
    MenuScene m;
    MenuManager& menu = m.menu();
    // Fields that hold a component are turned into the object carrying it. The null test comes
    // first, so an unwired component reaches the loop as a null entry and is reported by name
    // instead of being dereferenced while the table is built.
    const std::pair<const char*, hv::GameObject*> objects[] = {
        {"ParkingModeWarningDlg", menu.ParkingModeWarningDlg},
        {"TimeTrailModeWarningDlg", menu.TimeTrailModeWarningDlg},
        {"FreeModeWarningDlg", menu.FreeModeWarningDlg},
        {"NightModeWarningDlg", menu.NightModeWarningDlg},
        {"selectionMenu", menu.selectionMenu},
        {"mainPanel", menu.mainPanel},
        {"TruckSelection", menu.TruckSelection},
        {"settingPanel", menu.settingPanel},
        {"levelSelection", menu.levelSelection},
        {"levelSelectionTimeTrial", menu.levelSelectionTimeTrial},
        {"modepanel", menu.modepanel},
        {"slect", menu.slect},
        {"rewarded_video", menu.rewarded_video},
        {"quit", menu.quit},
        {"daily_bonus", menu.daily_bonus},
        {"loading", menu.loading},
        {"daynightmode", menu.daynightmode},
        {"TruckNameText", menu.TruckNameText},
        {"UpgradePanel", menu.UpgradePanel},
        {"btnUpgrade", menu.btnUpgrade},
        {"btnNext", menu.btnNext},
        {"btnPrevious", menu.btnPrevious},
        {"Environment", menu.Environment},
        {"openTruck_at_8", menu.openTruck_at_8},
        {"truckfourpanel", menu.truckfourpanel},
        {"truckfourpanel2", menu.truckfourpanel2},
        {"ParkingLevel", menu.ParkingLevel},
        {"freemodelock", menu.freemodelock},
        {"timemodelock", menu.timemodelock},
        {"parkingmodelock", menu.parkingmodelock},
        {"camera", menu.camera ? &menu.camera->gameObject() : nullptr},
        {"arrowToggle", menu.arrowToggle ? &menu.arrowToggle->gameObject() : nullptr},
        {"steeringToggle", menu.steeringToggle ? &menu.steeringToggle->gameObject() : nullptr},
        {"tiltToggle", menu.tiltToggle ? &menu.tiltToggle->gameObject() : nullptr},
        {"scrollRectBanner", menu.scrollRectBanner ? &menu.scrollRectBanner->gameObject() : nullptr},
        {"scrollRectPoetry", menu.scrollRectPoetry ? &menu.scrollRectPoetry->gameObject() : nullptr},
    };
    for (auto [name, object] : objects) {
        // Has to be the stopping kind of check, because the next line calls name() on the pointer.
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->name(), name);
    }
    // The sizes are asserted before the loops below index the lists, so a short list ends the test
    // instead of being read past its end.
    ASSERT_EQ(menu.trucks.size(), 4u);
    ASSERT_EQ(menu.lockImage.size(), 3u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(menu.trucks[k]->name(), "trucks[" + std::to_string(k) + "]");
    for (int k = 0; k < 3; ++k) EXPECT_EQ(menu.lockImage[k]->name(), "lockImage[" + std::to_string(k) + "]");
    // Only a lower bound: the scene may carry more coin labels, as long as their numbering follows
    // their place in the list.
    ASSERT_GE(menu.coins_text.size(), 2u);
    for (std::size_t k = 0; k < menu.coins_text.size(); ++k)
        EXPECT_EQ(menu.coins_text[k]->gameObject().name(), "coins_text[" + std::to_string(k) + "]");
    // One animator per career level button, in level order.
    ASSERT_EQ(menu.animtr.size(), 15u);
    // Level numbers start at 1 and the list at 0, so the animator at index 0 must sit on
    // PlayLevel(1) and the one at index 14 on PlayLevel(15).
    for (int n = 1; n <= 15; ++n)
        EXPECT_EQ(menu.animtr[n - 1]->gameObject().name(), "PlayLevel(" + std::to_string(n) + ")");
    EXPECT_FALSE(menu.rateUsAddress.empty());
    EXPECT_FALSE(menu.moreGamesAddress.empty());
    // The mode buttons carry their buttons on the field's object.
    for (auto* lock : {menu.freemodelock, menu.timemodelock, menu.parkingmodelock})
        EXPECT_NE(lock->getComponent<hv::Button>(), nullptr) << lock->name();
}

// Covers the references held by the components around the menu: the showroom camera, the reward
// videos, the loading panel and the music and sound switches. Each pointer is asserted before it
// is used, so a missing component stops the test at its own line.
TEST(MenuScene, TheCompanionsAreWiredToo) {
    MenuScene m;
    // The circling component is looked up on the very object the menu's camera field points to, so
    // the camera the menu controls is also the one that circles.
    auto* rig = m.menu().camera->gameObject().getComponent<RotateAroundCar>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->target->name(), "target");
    EXPECT_EQ(rig->resetPosition->name(), "resetPosition");
    EXPECT_EQ(rig->truckBackPosition->name(), "truckBackPosition");
    EXPECT_EQ(rig->selectPosition->name(), "selectPosition");

    auto* rv = m.scene().findObjectOfType<RewardVideoManager>();
    ASSERT_NE(rv, nullptr);
    // The reward manager must share the menu's object and point back to the menu, so the link is
    // checked in both respects.
    EXPECT_EQ(&rv->gameObject(), &m.menu().gameObject());
    EXPECT_EQ(rv->menuManager, &m.menu());
    const std::pair<const char*, hv::Text*> labels[] = {{"rewardedTruck1", rv->rewardedTruck1},
                                                        {"rewardedTruck2", rv->rewardedTruck2},
                                                        {"rewardParking", rv->rewardParking},
                                                        {"rewardTimeTrial", rv->rewardTimeTrial},
                                                        {"rewardFreeMode", rv->rewardFreeMode},
                                                        {"achievedRewardText", rv->achievedRewardText}};
    for (auto [name, label] : labels) {
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->gameObject().name(), name);
    }
    EXPECT_EQ(rv->achieveRewardedPanel->name(), "achieveRewardedPanel");

    auto* loader = m.menu().loading->getComponent<Loadiing>();
    ASSERT_NE(loader, nullptr);
    // Three is also the loadingDots value of the shipped menu file, so changing that number there
    // means changing it here.
    ASSERT_EQ(loader->dots.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(loader->dots[k]->name(), "dots[" + std::to_string(k) + "]");
        // The dots must start hidden, since the loading panel reveals them one at a time. A dot
        // already active in the scene would show before its turn.
        EXPECT_FALSE(loader->dots[k]->activeSelf());
    }

    auto* music = m.scene().findObjectOfType<musiccontrol>();
    auto* sound = m.scene().findObjectOfType<soundcontrol>();
    // Both are asserted together before their toggles are read, as either lookup would give null
    // if the component were absent.
    ASSERT_TRUE(music && sound);
    EXPECT_EQ(music->musicOn->gameObject().name(), "musicOn");
    EXPECT_EQ(music->musicOff->gameObject().name(), "musicOff");
    EXPECT_EQ(sound->soundOn->gameObject().name(), "soundOn");
    EXPECT_EQ(sound->soundOff->gameObject().name(), "soundOff");
}

// One frame is run first, so this is the state after the controller's own start, not just what the
// scene builder set. The fixture's lookup throws on an unknown name, so a renamed panel fails here
// and does not pass as hidden.
TEST(MenuScene, TheSceneGivesTheShowroomTruckOneAndHidesEveryPanelButTheMainPanel) {
    MenuScene m;
    m.t.frames(1);
    EXPECT_TRUE(m.shown("mainPanel"));
    EXPECT_TRUE(m.shown("Environment"));  // shown by the controller at creation
    EXPECT_TRUE(m.shown("trucks[0]"));
    // Hidden means not active in the hierarchy, so an object whose own flag is on still counts as
    // hidden while a parent is off. A new panel that should start closed belongs in this list.
    for (const char* hidden : {"TruckSelection",
                               "selectionMenu",
                               "modepanel",
                               "levelSelection",
                               "levelSelectionTimeTrial",
                               "ParkingLevel",
                               "daynightmode",
                               "loading",
                               "settingPanel",
                               "quit",
                               "daily_bonus",
                               "rewarded_video",
                               "UpgradePanel",
                               "ParkingModeWarningDlg",
                               "TimeTrailModeWarningDlg",
                               "FreeModeWarningDlg",
                               "NightModeWarningDlg",
                               "truckfourpanel",
                               "truckfourpanel2",
                               "openTruck_at_8",
                               "achieveRewardedPanel",
                               "trucks[1]",
                               "trucks[2]",
                               "trucks[3]"})
        EXPECT_FALSE(m.shown(hidden)) << hidden;
}

}  // namespace

namespace {

// The depot yard stands round the stage, none of it within the circle the
// camera flies round the truck, where it would come between them: only the
// ground, the turntable and the yard's painted floor lie there.
TEST(MenuScene, TheDepotYardStandsOutsideTheCamerasCircle) {
    // Checks two kinds of scenery against one circle round the origin: placed mesh instances by
    // their position, and single meshes by the nearest point of their bounds.
    MenuScene m;
    hv::GameObject& environment = m.object("Environment");
    // A copy of the distance the camera keeps, not read from the file. If that distance changes
    // there, this number has to follow, or the test measures the wrong circle.
    const float circle = 15;  // the showroom's camera distance (assets/menu.json)
    int pieces = 0;
    // Measures on the ground plane only, ignoring height, and asks for one unit more than the
    // circle: a piece 15.5 from the middle fails, one at 16.5 passes. It also counts each piece
    // for the check at the end.
    auto outside = [&](hv::Vec3 p, const std::string& what) {
        ++pieces;
        EXPECT_GT(std::hypot(p.x, p.z), circle + 1) << what << " at " << p.x << ", " << p.z;
    };
    for (hv::MeshInstances* mi : environment.getComponentsInChildren<hv::MeshInstances>(true))
        for (const auto& in : mi->instances()) outside(in.position, mi->gameObject().name());
    for (hv::MeshRenderer* r : environment.getComponentsInChildren<hv::MeshRenderer>(true)) {
        const std::string& name = r->gameObject().name();
        // These three lie flat under the stage and cross the circle by design. They are skipped by
        // exact name, so renaming one would bring it into the check.
        if (name == "ground" || name == "turntable" || name == "yard") continue;
        hv::Mesh::Bounds b = r->mesh()->bounds();
        // The mesh's bounds are relative to its object, so the object's position is added to place
        // them in the scene.
        hv::Vec3 at = r->transform().position();
        // The nearest point of its bounds to the stage's middle.
        hv::Vec3 near{std::clamp(0.f, at.x + b.min.x, at.x + b.max.x), 0,
                      std::clamp(0.f, at.z + b.min.z, at.z + b.max.z)};
        outside(near, name);
    }
    // Without this, an empty yard would pass, because neither loop would have anything to check.
    EXPECT_GT(pieces, 10) << "the yard is dressed";
}

}  // namespace
