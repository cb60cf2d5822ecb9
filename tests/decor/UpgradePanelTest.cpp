/*
 * Runs the shop screen against catalogues, materials, stored coins and save files, and checks what
 * taps and confirmations do to each. A tap on a bought entry equips it; a tap on a locked one
 * opens the purchase question if the coins suffice, and the confirmation then pays, unlocks,
 * equips, changes the current truck's material and saves. The fixture wires a new scene for each
 * test and runs one frame so that the entry markers are up to date. The panel and the file keeper
 * point at the same two catalogues, so a result can be read from the catalogue, the markers or the
 * stored file.
 */
#include "decor/UpgradePanel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "TestEngine.h"
#include "TestFiles.h"
#include "decor/NrbfString.h"
#include "decor/PersistableSO.h"
#include "decor/ScriptableInt.h"
#include "decor/UpgradeBtnChanges.h"
#include "platform/anim/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "play/PrefKeys.h"

namespace fs = std::filesystem;

namespace {

// Valid truck indices are 0 to 2, which makes kTrucks itself the first index without materials;
// one test relies on that.
constexpr int kTrucks = 3;

// A shop with three banners (one bought) and two poems (one bought), three
// showroom trucks with their own materials, and the shop's file keeper.
class ShopTest : public ::testing::Test {
protected:
    // Stripes is bought but not equipped, so a test that finds an equipped banner knows that the
    // panel put the mark there.
    ScriptableInt banners{
        {{"Stripes", false, false, 0}, {"Checker", true, false, 500}, {"Waves", true, false, 900}}};
    ScriptableInt poetry{{{"Road", false, false, 0}, {"Night", true, false, 400}}};
    std::vector<std::shared_ptr<hv::Texture>> bannerTex, poetryTex;
    std::vector<std::shared_ptr<hv::Material>> bannerMat, poetryMat;
    // Shared by every material at the start, so comparing the texture pointer with this one tells
    // whether a material was touched.
    std::shared_ptr<hv::Texture> factoryLook = hv::Texture::solid("factory", {1, 1, 1, 1});
    int truck = 0;  // the showroom's current truck
    int returns = 0;
    UpgradePanel* panel = nullptr;
    UpgradeBtnChanges* tabLook = nullptr;
    // Must stay the last member: build() uses the members above, which have to be constructed
    // first. Being last, the engine is also destroyed first, while the catalogues its components
    // point to still exist.
    hvtest::TestEngine t{[this](hv::Scene& s) { build(s); }};

    void build(hv::Scene& s) {
        for (auto& e : banners.bannerData) bannerTex.push_back(hv::Texture::solid(e.name, {0.5f, 0, 0, 1}));
        for (auto& e : poetry.bannerData) poetryTex.push_back(hv::Texture::solid(e.name, {0, 0.5f, 0, 1}));
        for (int i = 0; i < kTrucks; ++i) {
            // Banner and poetry get separate materials for each truck, so equipping one kind
            // cannot hide a wrong change to the other.
            for (auto* mats : {&bannerMat, &poetryMat}) {
                mats->push_back(std::make_shared<hv::Material>("truck" + std::to_string(i)));
                mats->back()->setMainTexture(factoryLook);
            }
        }

        auto& controller = s.createObject("MainMenu");
        panel = &controller.addComponent<UpgradePanel>();
        auto& keeper = controller.addComponent<PersistableSO>();
        keeper.persisterName = "shop";
        // The position in this list becomes the number in the file name: banners are saved as
        // shop_0.pso and poetry as shop_1.pso, which is what stored() relies on.
        keeper.objectsToPersist = {&banners, &poetry};

        auto& shop = s.createObject("upgradePanel");
        // Makes a tab button whose animator answers the Normal and Pressed triggers. The tests
        // read the trigger history rather than the animation itself.
        auto tab = [&](const char* name) {
            auto& o = s.createObject(name, &shop);
            auto& a = o.addComponent<hv::Animator>();
            a.addState("Normal", 0.2f);
            a.addState("Pressed", 0.2f);
            a.addTriggerTransition("", "Normal", "Normal");
            a.addTriggerTransition("", "Pressed", "Pressed");
            return &o;
        };
        panel->btnBanner = tab("Banner");
        panel->btnPoetry = tab("Poetry");
        panel->BannerPanel = &s.createObject("BannerPanel", &shop);
        panel->ShairiPanel = &s.createObject("ShairiPanel", &shop);
        // With the poetry list hidden, the shop starts on the banner tab; which list is active
        // decides what a confirmation buys.
        panel->ShairiPanel->setActive(false);
        // Makes one entry button. The order of its children matters: art is 0, locked 1, bought 2
        // and equipped 3, and markers() finds them by these numbers.
        auto entry = [&](hv::GameObject* list, const std::string& op, int i, void (UpgradePanel::*fn)(int)) {
            auto& b = s.createObject(op + "(" + std::to_string(i) + ")", list);
            for (const char* child : {"art", "locked", "bought", "equipped"}) s.createObject(child, &b);
            // The method pointer and index are captured by value, since the listener runs long
            // after the loop variable that supplied them is gone.
            b.addComponent<hv::Button>().addListener([this, fn, i] { (panel->*fn)(i); });
            return &b;
        };
        for (int i = 0; i < banners.count(); ++i)
            panel->banners.push_back(entry(panel->BannerPanel, "OpenBanner", i, &UpgradePanel::OpenBanner));
        for (int i = 0; i < poetry.count(); ++i)
            panel->poetries.push_back(entry(panel->ShairiPanel, "OpenPoetry", i, &UpgradePanel::OpenPoetry));
        panel->purchasePanel = &s.createObject("purchasePanel", &shop);
        panel->purchasePanel->setActive(false);
        panel->upgradePanel = &shop;
        panel->bannerData = &banners;
        panel->poetryData = &poetry;
        panel->bannerTextures = bannerTex;
        panel->poetryTextures = poetryTex;
        panel->bannerMaterials = bannerMat;
        panel->poetryMaterials = poetryMat;
        // Reads the member at the time of the call, so a test can switch trucks after the scene is
        // built.
        panel->currentTruck = [this] { return truck; };
        panel->returnToShowroom = [this] { ++returns; };

        // Sits on the shop object itself, so that hiding and showing the shop reaches it; the test
        // of the tab buttons depends on this.
        tabLook = &shop.addComponent<UpgradeBtnChanges>();
        tabLook->btnBanner = panel->btnBanner;
        tabLook->btnPoetry = panel->btnPoetry;
        tabLook->BannerPanel = panel->BannerPanel;
        tabLook->PoetryPanel = panel->ShairiPanel;
    }

    // Without this frame the markers would not yet reflect the catalogues.
    void SetUp() override { t.frames(1); }  // first frame: the markers are shown

    static void setCoins(int c) { hv::Prefs::instance()->SetInt(keys::kCoins, c); }
    // The odd default keeps a balance that was never stored apart from a real balance of 0.
    static int coins() { return hv::Prefs::instance()->GetInt(keys::kCoins, -12345); }

    // Which of child 1 (locked), 2 (bought), 3 (equipped) are showing.
    static std::string markers(hv::GameObject* button) {
        std::string out;
        // Child 0 is the art and is skipped. A bought and equipped entry shows children 2 and 3,
        // which gives "-BE"; a locked one gives "L--".
        for (int i = 1; i <= 3; ++i) out += button->child(i)->activeSelf() ? "LBE"[i - 1] : '-';
        return out;
    }

    // Reads a catalogue back from disk: slurps the file, decodes its string and loads that JSON
    // into an empty catalogue, so every entry in the result came from the file and none from
    // memory.
    ScriptableInt stored(int index) const {
        auto d =
            NrbfString::decode(testfiles::slurp(t.dataDir() / ("shop_" + std::to_string(index) + ".pso")));
        ScriptableInt c;
        EXPECT_TRUE(d.ok()) << d.error;
        EXPECT_EQ(c.overwriteFromJson(d.text), "");
        return c;
    }

    static const std::deque<std::string>& triggers(hv::GameObject* tab) {
        return tab->getComponent<hv::Animator>()->triggerHistory();
    }
    static std::string lastTrigger(hv::GameObject* tab) {
        auto& h = triggers(tab);
        return h.empty() ? "" : h.back();
    }
};

TEST_F(ShopTest, FirstFrameShowsEachEntrysState) {
    EXPECT_EQ(markers(panel->banners[0]), "-B-");
    EXPECT_EQ(markers(panel->banners[1]), "L--");
    EXPECT_EQ(markers(panel->banners[2]), "L--");
    EXPECT_EQ(markers(panel->poetries[1]), "L--");
}

// The boundary case: 500 coins against a price of 500 must be enough, and 500 - 500 leaves 0.
TEST_F(ShopTest, BuyingWithExactlyThePriceLeavesZeroAndEquips) {
    setCoins(500);
    panel->banners[1]->getComponent<hv::Button>()->click();
    EXPECT_TRUE(panel->purchasePanel->activeSelf());
    EXPECT_EQ(panel->selectedBanner, 1);
    EXPECT_EQ(coins(), 500);  // nothing paid before the confirmation

    panel->YesPurchased();
    EXPECT_EQ(coins(), 0);
    EXPECT_FALSE(panel->purchasePanel->activeSelf());
    EXPECT_FALSE(banners.IsLocked(1));
    EXPECT_TRUE(banners.isUsed(1));
    EXPECT_EQ(markers(panel->banners[1]), "-BE");
    EXPECT_EQ(markers(panel->banners[0]), "-B-");
    // Index 0 because the showroom's current truck is 0 unless a test changes it.
    EXPECT_EQ(bannerMat[0]->mainTexture(), bannerTex[1]);
    EXPECT_NE(t.logText().find("TextureNameChecker"), std::string::npos);
    EXPECT_EQ(stored(0).bannerData, banners.bannerData);  // saved at once
}

TEST_F(ShopTest, TooFewCoinsOffersNothing) {
    // One coin below the price of 500, the largest balance that must be turned down.
    setCoins(499);
    panel->OpenBanner(1);
    EXPECT_FALSE(panel->purchasePanel->activeSelf());
    EXPECT_EQ(coins(), 499);
    EXPECT_TRUE(banners.IsLocked(1));
    EXPECT_EQ(bannerMat[0]->mainTexture(), factoryLook);
}

TEST_F(ShopTest, ConfirmationTestsTheBalanceAgain) {
    setCoins(900);
    panel->OpenBanner(2);
    ASSERT_TRUE(panel->purchasePanel->activeSelf());
    // The tap was accepted at exactly 900, so only a second check of the balance at confirmation
    // can refuse 899.
    setCoins(899);  // spent elsewhere while the question was open
    panel->YesPurchased();
    EXPECT_EQ(coins(), 899);
    EXPECT_TRUE(banners.IsLocked(2));
    EXPECT_FALSE(banners.isUsed(2));
    EXPECT_FALSE(panel->purchasePanel->activeSelf());
    EXPECT_EQ(markers(panel->banners[2]), "L--");
    EXPECT_EQ(bannerMat[0]->mainTexture(), factoryLook);
}

TEST_F(ShopTest, ASecondConfirmationDoesNotChargeAgain) {
    setCoins(1000);
    panel->OpenBanner(1);
    panel->YesPurchased();
    // After the first purchase 500 coins remain, enough to pay the price of 500 again. The balance
    // alone would therefore not stop a second charge, which would leave 0.
    panel->purchasePanel->setActive(true);  // shown again by some other way
    panel->YesPurchased();
    EXPECT_EQ(coins(), 500);
    EXPECT_TRUE(banners.isUsed(1));
}

TEST_F(ShopTest, ConfirmingOnThePoetryTabBuysThePoetryEntry) {
    setCoins(5000);
    // Leaves a locked, affordable banner as the last one chosen. If the confirmation used it, 5000
    // - 900 = 4100 coins would remain instead of 4600.
    panel->OpenBanner(2);  // a banner waits...
    panel->NotPurchased();
    EXPECT_FALSE(panel->purchasePanel->activeSelf());
    panel->Poetry();
    panel->OpenPoetry(1);
    panel->YesPurchased();  // ...but the poetry tab is showing
    EXPECT_EQ(coins(), 5000 - 400);
    EXPECT_FALSE(poetry.IsLocked(1));
    EXPECT_TRUE(poetry.isUsed(1));
    EXPECT_TRUE(banners.IsLocked(2));
    EXPECT_EQ(markers(panel->poetries[1]), "-BE");
    EXPECT_EQ(poetryMat[0]->mainTexture(), poetryTex[1]);
    EXPECT_EQ(t.logText().find("TextureNameNight"), std::string::npos);  // only banners are named
    EXPECT_EQ(stored(1).bannerData, poetry.bannerData);
}

TEST_F(ShopTest, ConfirmingWithNeitherListShowingDoesNothing) {
    setCoins(5000);
    panel->OpenBanner(1);
    // The visible list tells the confirmation which catalogue to use. With both hidden it has no
    // target, so it spends nothing and leaves the question open.
    panel->BannerPanel->setActive(false);
    panel->YesPurchased();
    EXPECT_TRUE(panel->purchasePanel->activeSelf());
    EXPECT_EQ(coins(), 5000);
    EXPECT_TRUE(banners.IsLocked(1));
}

TEST_F(ShopTest, TappingAnEquippedEntryEquipsAndSavesAgain) {
    panel->OpenBanner(0);
    ASSERT_TRUE(banners.isUsed(0));
    const fs::path file = t.dataDir() / "shop_0.pso";
    // Deleting the file after the first save means that its presence later proves a second save.
    fs::remove(file);
    panel->OpenBanner(0);
    EXPECT_TRUE(banners.isUsed(0));
    EXPECT_EQ(markers(panel->banners[0]), "-BE");
    EXPECT_TRUE(fs::exists(file));  // written again
}

TEST_F(ShopTest, EquippingChangesOnlyTheCurrentTrucksMaterial) {
    // The last truck rather than the default 0, so that a panel ignoring the current truck would
    // change the wrong material and be noticed.
    truck = 2;
    panel->OpenBanner(0);
    panel->OpenPoetry(0);
    EXPECT_EQ(bannerMat[2]->mainTexture(), bannerTex[0]);
    EXPECT_EQ(poetryMat[2]->mainTexture(), poetryTex[0]);
    for (int other : {0, 1}) {
        EXPECT_EQ(bannerMat[other]->mainTexture(), factoryLook);
        EXPECT_EQ(poetryMat[other]->mainTexture(), factoryLook);
    }
}

TEST_F(ShopTest, ATruckWithoutMaterialsKeepsItsLookAndTheShopGoesOn) {
    // Index 3 is one past the materials. Equipping, the markers and saving must still go through;
    // only the texture change is skipped, with a log line.
    truck = kTrucks;  // e.g. a fourth truck the shop was not given
    panel->OpenBanner(0);
    EXPECT_TRUE(banners.isUsed(0));
    EXPECT_EQ(markers(panel->banners[0]), "-BE");
    EXPECT_NE(t.logText().find("no banner material for showroom truck 3"), std::string::npos);
    EXPECT_TRUE(stored(0).isUsed(0));
}

TEST_F(ShopTest, BackUnequipsEverythingButKeepsTheTextures) {
    setCoins(1000);
    panel->OpenBanner(1);
    panel->YesPurchased();
    // Both lists now hold an equipped entry, so Back has a mark to clear and a file to rewrite for
    // each.
    panel->OpenPoetry(0);
    panel->Back();
    EXPECT_FALSE(panel->upgradePanel->activeSelf());
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(markers(panel->banners[1]), "-B-");
    EXPECT_EQ(markers(panel->poetries[0]), "-B-");
    EXPECT_FALSE(banners.IsLocked(1));  // still bought
    // The files must show the cleared marks too, so Back has to save after unequipping, not
    // before.
    EXPECT_FALSE(stored(0).isUsed(1));
    EXPECT_FALSE(stored(1).isUsed(0));
    EXPECT_EQ(bannerMat[0]->mainTexture(), bannerTex[1]);  // the truck keeps its new look

    // Reopening the shop shows the bought entries without the equipped mark.
    panel->upgradePanel->setActive(true);
    EXPECT_EQ(markers(panel->banners[1]), "-B-");
}

TEST_F(ShopTest, TabsSwitchListsAndTabLooks) {
    panel->Poetry();
    EXPECT_FALSE(panel->BannerPanel->activeSelf());
    EXPECT_TRUE(panel->ShairiPanel->activeSelf());
    EXPECT_EQ(lastTrigger(panel->btnPoetry), "Pressed");
    EXPECT_EQ(lastTrigger(panel->btnBanner), "Normal");
    panel->Banner();
    EXPECT_TRUE(panel->BannerPanel->activeSelf());
    EXPECT_FALSE(panel->ShairiPanel->activeSelf());
    EXPECT_EQ(lastTrigger(panel->btnBanner), "Pressed");
    EXPECT_EQ(lastTrigger(panel->btnPoetry), "Normal");
}

TEST_F(ShopTest, OpeningTheShopMatchesTheTabButtonsToTheShowingList) {
    // One state of the two lists before the shop opens, with the trigger each tab button should
    // then get and the log line expected, or nullptr for none.
    struct Case {
        bool bannerList, poetryList;
        const char* banner;  // last trigger of each tab button ("" none)
        const char* poetry;
        const char* log;
    };
    const Case cases[] = {
        {true, false, "Pressed", "Normal", "BannerPanel"},
        {false, true, "Normal", "Pressed", "PoetryPanel"},
        {false, false, "", "", nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.log ? k.log : "neither");
        // The lists are set while the shop is hidden, so the reaction seen below comes from the
        // opening alone.
        panel->upgradePanel->setActive(false);
        panel->BannerPanel->setActive(k.bannerList);
        panel->ShairiPanel->setActive(k.poetryList);
        // The trigger histories carry over from case to case, so their lengths are noted before
        // the shop opens and only growth beyond them counts.
        const auto bannerFrom = triggers(panel->btnBanner).size();
        const auto poetryFrom = triggers(panel->btnPoetry).size();
        auto from = hv::Log::nextSeq();
        panel->upgradePanel->setActive(true);
        // Gives the latest trigger if the history grew since `before`, else an empty string, which
        // matches the "" expected when neither list is showing.
        auto fired = [](const std::deque<std::string>& h, std::size_t before) {
            return h.size() > before ? h.back() : std::string();
        };
        EXPECT_EQ(fired(triggers(panel->btnBanner), bannerFrom), k.banner);
        EXPECT_EQ(fired(triggers(panel->btnPoetry), poetryFrom), k.poetry);
        bool logged = false;
        // Testing k.log first keeps the text from being compared with a null pointer in the case
        // that expects no log line.
        for (auto& l : hv::Log::since(from)) logged |= k.log && l.text == k.log;
        EXPECT_EQ(logged, k.log != nullptr);
    }
}

TEST_F(ShopTest, ReloadedFilesShowInTheListsOnTheNextVisit) {
    setCoins(900);
    panel->OpenBanner(2);
    panel->YesPurchased();
    // The next menu visit: the catalogue is reread and the lists follow it.
    banners = ScriptableInt(
        {{"Stripes", false, false, 0}, {"Checker", true, false, 500}, {"Waves", true, false, 900}});
    auto* keeper = panel->gameObject().getComponent<PersistableSO>();
    // The assignment above put the starting values back into the same object that the panel and
    // keeper point to. Loading has to come before ShowBtnStatus, which draws the markers from the
    // catalogue as it then stands.
    keeper->load();
    panel->ShowBtnStatus();
    EXPECT_EQ(markers(panel->banners[2]), "-BE");
}

}  // namespace
