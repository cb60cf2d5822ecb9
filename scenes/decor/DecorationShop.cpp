/*
 * Fills the menu's shop panel with two catalogues of truck decorations, each with a tab and a
 * scrolling list, and a question asked before buying. The shop's component goes onto the menu's
 * controller first, because the buttons made afterwards call its operations by name. The builders
 * store what they make in that component, and later steps read it back: the first focus and the
 * tab switcher need the lists to exist. Entries, textures and buttons are matched by index, as are
 * trucks and their materials. Positions of buttons and texts grow downwards in y.
 */
#include "scenes/decor/DecorationShop.h"

#include <algorithm>
#include <string>

#include "decor/DecorContent.h"
#include "decor/PersistableSO.h"
#include "decor/TabButtonLook.h"
#include "decor/UpgradeBtnChanges.h"
#include "decor/UpgradePanel.h"
#include "menu/MenuManager.h"
#include "menu/RotateAroundCar.h"
#include "menu/ScrollHoldButton.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "scenes/gameplay/UiKit.h"
#include "scenes/menu/DecorShopHook.h"
#include "scenes/menu/MenuUi.h"

namespace {

// Along the right edge, below the showroom's title and coins, so that the
// truck stays in sight.
constexpr hv::Vec2 kShopPos{370, 45};
constexpr hv::Vec2 kShopSize{500, 590};
constexpr hv::Vec2 kListSize{470, 360};
// Entries in two columns; four rows fill the list without scrolling.
constexpr hv::Vec2 kEntrySize{222, 80};
// Also the margin above the first row and below the last. Across, two entries and one gap take 2 *
// 222 + 8 = 452 of the list's 470.
constexpr float kEntryGap = 8;
constexpr int kColumns = 2;
const hv::Color kEntryColor{0.9f, 0.91f, 0.94f, 1};
const hv::Color kLockedColor{0.55f, 0.16f, 0.14f, 1};
const hv::Color kEquippedColor{0.2f, 0.6f, 0.28f, 1};

void place(hv::GameObject& o, hv::Vec2 pos, hv::Vec2 size) {
    if (auto* rt = o.getComponent<hv::RectTransform>()) {
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(pos);
    }
}

// A tab button whose colour follows its animator's state, calling the
// shop's operation it is named after.
hv::GameObject& tabButton(DecorShopSite& site, hv::GameObject& parent, const char* name, const char* label,
                          hv::Vec2 pos, UpgradePanel& shop) {
    const auto& theme = site.ui.theme();
    auto& o = site.ui.button(parent, name, label, pos, {210, 50}, shop, theme.secondary).gameObject();
    auto& a = o.addComponent<hv::Animator>();
    a.setUpdateMode(hv::Animator::UpdateMode::UnscaledTime);
    a.addState("Normal", 0.1f);
    a.addState("Pressed", 0.1f);
    // Each trigger bears the name of the state it leads to, so a rename must change both, together
    // with the code that fires the trigger.
    a.addTriggerTransition("", "Normal", "Normal");
    a.addTriggerTransition("", "Pressed", "Pressed");
    o.addComponent<TabButtonLook>(theme.secondary, theme.button);
    return o;
}

// Rounds the entries up to whole rows and never returns less than the visible height, so a short
// or empty list still fills its view. Nine entries make (9 + 1) / 2 = 5 rows and 8 + 5 * 88 = 448;
// eight make 4 rows and 360, the view's own height.
float contentHeight(int entries) {
    int rows = (entries + kColumns - 1) / kColumns;
    return std::max(kListSize.y, kEntryGap + rows * (kEntrySize.y + kEntryGap));
}

struct List {
    hv::GameObject* panel;    // shown with its tab
    hv::ScrollRect* scroll;   // scrolled by the menu's hold buttons
    hv::GameObject* content;  // the entries
};

// Builds a tab's panel, the view in it and the content that the view scrolls. The content's height
// is fixed here from `entries`, which must be the same number that entry() later gets as `count`;
// otherwise the first row would not start at the content's top.
List list(DecorShopSite& site, hv::GameObject& box, const char* panelName, const char* viewName, int entries,
          bool active) {
    auto& panel = site.ui.group(box, panelName, active);
    auto& view = site.ui.box(panel, viewName, {0, 0}, kListSize, {0, 0, 0, 0.3f}, true);
    auto& content = site.scene.createObject("content", &view);
    content.addComponent<hv::RectTransform>(hv::Vec2{0.5f, 0}, hv::Vec2{0, 0},
                                            hv::Vec2{kListSize.x, contentHeight(entries)}, hv::Vec2{0.5f, 0});
    return {&panel, &view.addComponent<hv::ScrollRect>(&content), &content};
}

// An entry button, calling the shop's `op` with its index: child 0 its
// name, then the locked, bought and equipped markers at child positions 1, 2
// and 3, then its artwork.
hv::GameObject& entry(DecorShopSite& site, const List& l, int index, int count, const std::string& op,
                      const BannerData& data, std::shared_ptr<hv::Texture> art, UpgradePanel& shop) {
    MenuUi& ui = site.ui;
    // Fills left to right, then down: index 5 is row 2, column 1.
    const int row = index / kColumns, col = index % kColumns;
    // Centres the columns: (0 - 0.5) * 230 = -115 and (1 - 0.5) * 230 = 115.
    const float x = (col - (kColumns - 1) / 2.f) * (kEntrySize.x + kEntryGap);
    // Starts at the content's top edge, half its height above the centre. With eight entries, row
    // 0 lies at -180 + 8 + 40 = -132 and row 3 at -132 + 3 * 88 = 132.
    const float y =
        -contentHeight(count) / 2 + kEntryGap + kEntrySize.y / 2 + row * (kEntrySize.y + kEntryGap);
    auto& b = ui.button(*l.content, op + "(" + std::to_string(index) + ")", data.name, {x, y}, kEntrySize,
                        shop, kEntryColor)
                  .gameObject();
    if (auto* label = b.find("label")) {
        place(*label, {0, -28}, {214, 22});
        if (auto* t = label->getComponent<hv::Text>()) t->setFontSize(18);
    }
    // The locked marker never shows with the other two, which share its place.
    auto& locked = ui.box(b, "locked", {56, 10}, {100, 40}, kLockedColor);
    ui.text(locked, "price", std::to_string(data.price) + " COINS", {0, 0}, {100, 40}, 16);
    // OWNED spans -13 to 9 and EQUIPPED 11 to 33, so both can show at once without overlapping.
    // The markers' child positions come from the order of creation, so new children belong after
    // the artwork.
    auto& bought = ui.text(b, "bought", "OWNED", {56, -2}, {100, 22}, 16);
    bought.setColor(ui.theme().darkText);
    auto& equipped = ui.box(b, "equipped", {56, 22}, {100, 22}, kEquippedColor);
    ui.text(equipped, "label", "EQUIPPED", {0, 0}, {100, 22}, 15);
    auto& artImage = ui.box(b, "art", {-53, 10}, {100, 50}, {1, 1, 1, 1});
    artImage.getComponent<hv::Image>()->setTexture(std::move(art));
    return b;
}

// Returns the material of the truck's object named `panel`. The truck, the panel, its renderer or
// the material may be missing; any gap ends in a warning and a null result, and the shop is still
// built.
std::shared_ptr<hv::Material> materialOf(hv::GameObject* truck, const char* panel) {
    hv::GameObject* o = truck ? truck->find(panel) : nullptr;
    auto* r = o ? o->getComponent<hv::MeshRenderer>() : nullptr;
    if (!r || !r->material()) {
        hv::Log::warning(std::string("decoration shop: truck '") + (truck ? truck->name() : "?") +
                         "' has no " + panel + " material; the shop cannot dress it");
        return nullptr;
    }
    return r->material();
}

// The shop's component with its catalogues, the trucks' panels it dresses
// and its way back to the showroom.
UpgradePanel& shopPanel(DecorShopSite& site, DecorContent& content) {
    auto& panel = site.controller.addComponent<UpgradePanel>();
    auto& keeper = site.controller.addComponent<PersistableSO>();
    keeper.persisterName = DecorContent::kPersisterName;
    keeper.objectsToPersist = content.persisted();

    panel.upgradePanel = &site.upgradePanel;
    // The component keeps pointers into `content`, so the catalogues must outlive it.
    panel.bannerData = &content.banners;
    panel.poetryData = &content.poetry;
    panel.bannerTextures = content.bannerTextures;
    panel.poetryTextures = content.poetryTextures;
    // A truck without a material still takes a slot, a null one, so that position n in both lists
    // stays truck n of site.trucks.
    for (hv::GameObject* truck : site.trucks) {
        panel.bannerMaterials.push_back(materialOf(truck, "bannerPanel"));
        panel.poetryMaterials.push_back(materialOf(truck, "poetryPanel"));
    }
    // The callbacks capture the menu's address rather than `site`, which need not outlive the
    // build; the menu must live as long as they can be called.
    MenuManager* menu = &site.menu;
    panel.currentTruck = [menu] { return menu->i; };
    panel.returnToShowroom = [menu] { menu->returnFromUpgrade(); };
    return panel;
}

// The two tabs, their lists of entries and the lists' scroll buttons.
void shopLists(DecorShopSite& site, hv::GameObject& box, UpgradePanel& panel, DecorContent& content) {
    MenuManager& menu = site.menu;
    panel.btnBanner = &tabButton(site, box, "Banner", "BANNERS", {-112, -212}, panel);
    panel.btnPoetry = &tabButton(site, box, "Poetry", "POETRY", {112, -212}, panel);

    // The banner tab shows first.
    const int nb = content.banners.count(), np = content.poetry.count();
    List banners = list(site, box, "BannerPanel", "scrollRectBanner", nb, true);
    List poetry = list(site, box, "ShairiPanel", "scrollRectPoetry", np, false);
    panel.BannerPanel = banners.panel;
    panel.ShairiPanel = poetry.panel;
    menu.scrollRectBanner = banners.scroll;
    menu.scrollRectPoetry = poetry.scroll;
    // Pushed in catalogue order, so panel.banners[i] is the button that calls OpenBanner(i). Each
    // entry also reads texture i, so there must be at least as many textures as entries.
    for (int i = 0; i < nb; ++i)
        panel.banners.push_back(&entry(site, banners, i, nb, "OpenBanner", content.banners.bannerData[i],
                                       content.bannerTextures[i], panel));
    for (int i = 0; i < np; ++i)
        panel.poetries.push_back(&entry(site, poetry, i, np, "OpenPoetry", content.poetry.bannerData[i],
                                        content.poetryTextures[i], panel));
    holdButton(site, *banners.panel, "bannerDown", "DOWN", {0, 207}, {100, 44},
               hv::OpCall(menu, "Scroll_Down_Banner"), hv::OpCall(menu, "Scroll_Up_Banner"));
    // The last word of the operation gives the direction: the UP button is passed
    // Scroll_Down_Poetry_UpWard, so the Down and Up before it do not tell which way the list
    // moves.
    holdButton(site, *poetry.panel, "poetryUp", "UP", {-60, 207}, {100, 44},
               hv::OpCall(menu, "Scroll_Down_Poetry_UpWard"), hv::OpCall(menu, "Scroll_Up_Poetry_UpWard"));
    holdButton(site, *poetry.panel, "poetryDown", "DOWN", {60, 207}, {100, 44},
               hv::OpCall(menu, "Scroll_Down_Poetry_DownWard"),
               hv::OpCall(menu, "Scroll_Up_Poetry_DownWard"));
}

void purchaseQuestion(DecorShopSite& site, UpgradePanel& panel) {
    MenuUi& ui = site.ui;
    auto& purchase = ui.modal(site.upgradePanel, "purchasePanel", {440, 220});
    auto& question = ui.boxOf(purchase);
    panel.purchasePanel = &purchase;
    panel.purchaseText = &ui.text(question, "question", "Buy this decoration?", {0, -50}, {400, 50}, 28);
    auto& yes = ui.button(question, "YesPurchased", "BUY", {-100, 50}, {160, 56}, panel);
    UiKit::focus(purchase, &yes,
                 &ui.button(question, "NotPurchased", "CANCEL", {100, 50}, {160, 56}, panel,
                            ui.theme().danger));
}

}  // namespace

void buildDecorationShop(DecorShopSite& site) {
    DecorContent& content = DecorContent::shared();
    MenuUi& ui = site.ui;
    UpgradePanel& panel = shopPanel(site, content);

    // Opaque: the showroom's buttons stay where they are underneath.
    hv::Color shopColor = ui.theme().panel;
    shopColor.a = 1;
    auto& box = ui.box(site.upgradePanel, "shop", kShopPos, kShopSize, shopColor, true);
    MenuUi::pin(box, MenuUi::kRight);
    ui.text(box, "title", "DECORATIONS", {0, -262}, {460, 44}, 30);
    shopLists(site, box, panel, content);
    ui.button(box, "Back", "BACK", {0, 256}, {160, 46}, panel, ui.theme().danger);
    // The shop opens on its first entry; its Back is one of its buttons, so
    // the back key still goes to the menu's quit dialog, as on every panel.
    UiKit::focus(site.upgradePanel,
                 panel.banners.empty() ? nullptr : panel.banners.front()->getComponent<hv::Button>());
    purchaseQuestion(site, panel);

    // Has to follow shopLists, which sets these four pointers; copied earlier, they would not yet
    // lead to the tabs and lists. PoetryPanel and ShairiPanel are the same object under two names.
    auto& tabs = site.upgradePanel.addComponent<UpgradeBtnChanges>();
    tabs.btnBanner = panel.btnBanner;
    tabs.btnPoetry = panel.btnPoetry;
    tabs.BannerPanel = panel.BannerPanel;
    tabs.PoetryPanel = panel.ShairiPanel;
}
