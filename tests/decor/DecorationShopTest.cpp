// The shop as the menu builds it: the real menu scene with the decoration
// shop installed in its shop panel.
#include "scenes/decor/DecorationShop.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TestEngine.h"
#include "decor/DecorContent.h"
#include "decor/NrbfString.h"
#include "decor/UpgradePanel.h"
#include "menu/MenuManager.h"
#include "menu/RotateAroundCar.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "play/PrefKeys.h"
#include "scenes/MainMenuScene.h"
#include "scenes/menu/DecorShopHook.h"

namespace fs = std::filesystem;

namespace {

// Runs each test in the real menu scene. The shop is reached either by presses on named buttons,
// as a player would, or by calling the panel's methods directly; results are read from the
// catalogues, the scene's objects, the coins and the files in the data folder.
class DecorationShopTest : public ::testing::Test {
protected:
    // The builder has to be registered before the engine is made, because the shop is put in while
    // the menu scene is being built.
    static hvtest::TestEngine* menuScene() {
        setDecorShopBuilder(&buildDecorationShop);
        return new hvtest::TestEngine([](hv::Scene& s) { buildMainMenuScene(s); });
    }
    std::unique_ptr<hvtest::TestEngine> t{menuScene()};
    MenuManager* menu = nullptr;
    UpgradePanel* shop = nullptr;
    DecorContent* content = nullptr;

    // `menu` and `shop` point into the current scene and go stale when a test loads the scene
    // again, while `content` is shared across scenes and stays good.
    void SetUp() override {
        t->frames(2);
        menu = t->scene().findObjectOfType<MenuManager>();
        ASSERT_NE(menu, nullptr);
        shop = menu->gameObject().getComponent<UpgradePanel>();
        ASSERT_NE(shop, nullptr);
        content = &DecorContent::shared();
    }
    // The builder is global, so it is taken out again to keep the shop out of menus that later
    // tests build.
    void TearDown() override { setDecorShopBuilder(nullptr); }

    // Throws instead of returning null, so a wrong path fails the test with its name rather than
    // crashing at the dereference.
    hv::GameObject& find(const std::string& path) {
        hv::GameObject* o = t->scene().find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // A press as the player makes it: only on a showing button.
    void press(const std::string& path) {
        auto& o = find(path);
        ASSERT_TRUE(o.activeInHierarchy()) << path;
        o.getComponent<hv::Button>()->click();
        t->frames(1);
    }
    // Returns the pointer so that tests can compare identity: the truck must show the very texture
    // the catalogue holds, not one that looks like it.
    std::shared_ptr<hv::Texture> bannerOn(int truck) {
        return find("trucks[" + std::to_string(truck) + "]/bannerPanel")
            .getComponent<hv::MeshRenderer>()
            ->material()
            ->mainTexture();
    }
    std::shared_ptr<hv::Texture> poetryOn(int truck) {
        return find("trucks[" + std::to_string(truck) + "]/poetryPanel")
            .getComponent<hv::MeshRenderer>()
            ->material()
            ->mainTexture();
    }
    static void setCoins(int c) { hv::Prefs::instance()->SetInt(keys::kCoins, c); }
    static int coins() { return hv::Prefs::instance()->GetInt(keys::kCoins, 0); }
};

TEST_F(DecorationShopTest, BuildsAButtonWithMarkersPerEntryAndWiresTheMenu) {
    ASSERT_EQ(int(shop->banners.size()), content->banners.count());
    ASSERT_EQ(int(shop->poetries.size()), content->poetry.count());
    for (auto* b : shop->banners) {
        // The markers are found by position, so their order among the children is fixed: 1 locked,
        // 2 bought, 3 equipped.
        ASSERT_GE(b->children().size(), 4u);
        EXPECT_EQ(b->child(1)->name(), "locked");
        EXPECT_EQ(b->child(2)->name(), "bought");
        EXPECT_EQ(b->child(3)->name(), "equipped");
    }
    // The number in an object's name is the entry's index in the catalogue and in the panel's
    // list; the presses in the other tests rely on it.
    EXPECT_EQ(&find("OpenBanner(1)"), shop->banners[1]);
    EXPECT_EQ(&find("OpenPoetry(0)"), shop->poetries[0]);
    EXPECT_EQ(menu->scrollRectBanner, find("scrollRectBanner").getComponent<hv::ScrollRect>());
    EXPECT_EQ(menu->scrollRectPoetry, find("scrollRectPoetry").getComponent<hv::ScrollRect>());
    // One material per truck, so that a decoration can go on one truck without changing the
    // others.
    EXPECT_EQ(shop->bannerMaterials.size(), menu->trucks.size());
    for (auto& m : shop->bannerMaterials) EXPECT_NE(m, nullptr);
    for (auto& m : shop->poetryMaterials) EXPECT_NE(m, nullptr);
}

TEST_F(DecorationShopTest, OpeningBuyingAndLeavingTheShop) {
    menu->Upgrade();
    t->frames(1);
    EXPECT_TRUE(menu->UpgradePanel->activeInHierarchy());
    EXPECT_EQ(find("Banner").getComponent<hv::Animator>()->triggerHistory().back(), "Pressed");
    EXPECT_NE(t->logText().find("BannerPanel"), std::string::npos);

    const int price = content->banners.GetPrice(1);
    ASSERT_TRUE(content->banners.IsLocked(1));
    // Exactly the price: enough to buy, and the balance must then be 0.
    setCoins(price);
    // On a locked entry the press only opens the purchase question; the coins move once
    // YesPurchased is pressed.
    press("OpenBanner(1)");
    press("YesPurchased");
    EXPECT_EQ(coins(), 0);
    EXPECT_FALSE(find("purchasePanel").activeSelf());
    // Buying also equips: the marker is on and truck 0 wears the texture without a second press.
    EXPECT_TRUE(find("OpenBanner(1)/equipped").activeSelf());
    EXPECT_EQ(bannerOn(0), content->bannerTextures[1]);
    // A purchase writes both catalogues' files, although only the banners changed.
    EXPECT_TRUE(fs::exists(t->dataDir() / "decor_0.pso"));
    EXPECT_TRUE(fs::exists(t->dataDir() / "decor_1.pso"));

    // Leaving hides the shop and its markers and brings the truck arrows back, but must not undo
    // what was equipped.
    press("Back");
    EXPECT_FALSE(menu->UpgradePanel->activeSelf());
    EXPECT_FALSE(find("OpenBanner(1)/equipped").activeSelf());
    EXPECT_TRUE(menu->btnNext->activeSelf());
    EXPECT_TRUE(menu->btnPrevious->activeSelf());
    auto* rig = menu->camera->gameObject().getComponent<RotateAroundCar>();
    EXPECT_TRUE(rig->enabled());                         // circling again from the showroom pose
    EXPECT_EQ(bannerOn(0), content->bannerTextures[1]);  // the truck keeps its look
}

TEST_F(DecorationShopTest, PoetryTabAndTheCurrentTruckOnly) {
    menu->Upgrade();
    t->frames(1);
    // `menu->i` is the truck on show, and a decoration goes on that one. Set to 2 here so that
    // code which always used truck 0 would fail.
    menu->i = 2;
    press("Poetry");
    EXPECT_TRUE(find("ShairiPanel").activeSelf());
    EXPECT_FALSE(find("BannerPanel").activeSelf());
    press("OpenPoetry(0)");  // bought from the start: equips at once
    EXPECT_EQ(poetryOn(2), content->poetryTextures[0]);
    // The remaining trucks are checked one by one, as a material shared between them would change
    // them too.
    for (int other : {0, 1, 3}) EXPECT_NE(poetryOn(other), content->poetryTextures[0]);
}

TEST_F(DecorationShopTest, PurchasesOutliveTheMenuScene) {
    const int price = content->poetry.GetPrice(1);
    // The extra 10 coins must still be there after the reload, which shows that the price was
    // taken once.
    setCoins(price + 10);
    menu->Upgrade();
    shop->Poetry();
    shop->OpenPoetry(1);
    shop->YesPurchased();
    ASSERT_FALSE(content->poetry.IsLocked(1));

    // Loading scene 0 again builds new objects, so the panel is looked up afresh below and the old
    // `shop` pointer is not used any more.
    t->engine().scenes().load(0);  // the menu again, built afresh
    t->frames(2);
    auto* again = t->scene().findObjectOfType<MenuManager>()->gameObject().getComponent<UpgradePanel>();
    EXPECT_FALSE(again->poetryData->IsLocked(1));
    // The new panel must also draw the restored state, not merely hold it in its data.
    EXPECT_TRUE(t->scene().find("OpenPoetry(1)/bought")->activeSelf());
    EXPECT_EQ(coins(), 10);
}

// A damaged decoration file met when the menu opens: the catalogue keeps
// what it has, the file is kept aside, and the shop goes on selling.
TEST_F(DecorationShopTest, ADamagedFileAtMenuStartLeavesTheShopWorking) {
    const auto before = content->banners.bannerData;
    const fs::path bad = t->dataDir() / "decor_0.pso";
    // Doing this after writing the damaged file would let the save replace it, and there would be
    // nothing bad left to read.
    menu->gameObject().setActive(false);  // the leaving menu saves its files first
    std::ofstream(bad, std::ios::binary) << "not a decoration file";

    t->engine().scenes().load(0);  // the menu again: its file keeper reads the files
    t->frames(2);
    // Only `menu` is looked up again; the steps below go through it, `press` and `content`, and
    // leave the old `shop` pointer alone.
    menu = t->scene().findObjectOfType<MenuManager>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(content->banners.bannerData, before);
    EXPECT_NE(t->logText().find(bad.string()), std::string::npos);
    // The name ends in a part that differs from run to run, so files are counted by their
    // beginning; rfind with position 0 tests for a prefix.
    int aside = 0;
    for (auto& e : fs::directory_iterator(t->dataDir()))
        aside += e.path().filename().string().rfind("decor_0.pso.bad-", 0) == 0;
    EXPECT_EQ(aside, 1);

    // Still locked, so the purchase below is a real one and has to write decor_0.pso anew.
    ASSERT_TRUE(content->banners.IsLocked(1));
    setCoins(content->banners.GetPrice(1));
    menu->Upgrade();
    t->frames(1);
    press("OpenBanner(1)");
    press("YesPurchased");
    EXPECT_FALSE(content->banners.IsLocked(1));
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(fs::exists(bad)) << "the purchase wrote a good file again";
}

// A good file that holds fewer entries than the shop sells (an older file,
// or one cut short) leaves the others for sale: none reads as bought, and
// tapping one without the coins equips nothing.
TEST_F(DecorationShopTest, AShortFileAtMenuStartSellsTheEntriesItDoesNotName) {
    // With at least three entries, the file's single one leaves two or more that it does not name.
    const int last = content->banners.count() - 1;
    ASSERT_GE(last, 2);
    const fs::path file = t->dataDir() / "decor_0.pso";
    menu->gameObject().setActive(false);
    // Names entry 0 only, as bought and equipped. The equipped flag is checked after loading to
    // prove that the file was taken and not refused.
    std::ofstream(file, std::ios::binary) << *NrbfString::encode(
        R"({"bannerData":[{"name":"Stripes","isLocked":false,"isUsed":true,"price":0}]})");

    t->engine().scenes().load(0);
    t->frames(2);
    menu = t->scene().findObjectOfType<MenuManager>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(content->banners.count(), last + 1);
    EXPECT_TRUE(content->banners.isUsed(0));
    // With no coins, no entry can be bought, so a texture that appears on the truck would have
    // been given away.
    setCoins(0);
    menu->Upgrade();
    t->frames(1);
    // For each unnamed entry the data, both markers and the effect of a tap are checked, since a
    // marker could be right while the tap still equips.
    for (int i = 1; i <= last; ++i) {
        const std::string entry = "OpenBanner(" + std::to_string(i) + ")";
        EXPECT_TRUE(content->banners.IsLocked(i)) << entry;
        EXPECT_TRUE(find(entry + "/locked").activeSelf()) << entry;
        EXPECT_FALSE(find(entry + "/bought").activeSelf()) << entry;
        press(entry);
        EXPECT_NE(bannerOn(0), content->bannerTextures[std::size_t(i)]) << entry << " was put on for free";
    }
}

}  // namespace
