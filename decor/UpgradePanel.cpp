/*
 * Runs the buying and equipping of decorations for two tabs that share the same steps. A tap goes
 * through open(), which equips a bought entry at once or remembers a locked one and shows the
 * confirmation; YesPurchased() then sends the remembered entry of the showing tab through
 * confirm(), which takes the coins, unlocks and equips. Every equip ends in equipIn(), which
 * updates the catalogue, the truck's material, the button markers and the saved data in that
 * order. A Tab is a short-lived bundle of references into the panel, built afresh for each call.
 */
#include "decor/UpgradePanel.h"

#include <iterator>

#include "decor/PersistableSO.h"
#include "decor/ScriptableInt.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"
#include "play/PrefKeys.h"
#include "services/CoinsNotice.h"

// What differs between the two tabs; the steps are the same.
struct UpgradePanel::Tab {
    const char* what;
    ScriptableInt* data;
    // These references, like selected below, point at the panel's own fields, so writes and later
    // changes go through and a Tab must not outlive its panel.
    std::vector<hv::GameObject*>& buttons;
    std::vector<std::shared_ptr<hv::Texture>>& textures;
    std::vector<std::shared_ptr<hv::Material>>& materials;
    int& selected;
    bool banner;  // only the banner tab names its texture in the log
};

namespace {

void show(hv::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// A player with no stored balance counts as having 0 coins.
int coins() { return hv::Prefs::instance()->GetInt(keys::kCoins, 0); }

}  // namespace

UpgradePanel::Tab UpgradePanel::bannerTab() {
    // The values follow the order of Tab's fields; a field added there needs its place here and in
    // poetryTab().
    return {"banner", bannerData, banners, bannerTextures, bannerMaterials, selectedBanner, true};
}

UpgradePanel::Tab UpgradePanel::poetryTab() {
    return {"poetry", poetryData, poetries, poetryTextures, poetryMaterials, selectedPoetry, false};
}

void UpgradePanel::awake() {
    // A panel without a keeper still works for the session: save() does nothing and confirm()
    // unlocks the entry itself.
    saveDataBase = gameObject().getComponent<PersistableSO>();
    if (!saveDataBase)
        hv::Log::warning("UpgradePanel on '" + gameObject().path() +
                         "' has no PersistableSO on its object: decoration changes will not be saved");
    if (!bannerData || !poetryData)
        hv::Log::error("UpgradePanel on '" + gameObject().path() +
                       "' is missing a catalogue: its tab shows and sells nothing");
}

void UpgradePanel::start() {
    // Both lists are brought up to date, the hidden one too, because switching tabs only shows and
    // hides them.
    ShowBtnStatus();
    ShowPoetryBtnStatus();
}

// Asked afresh on each use, since the player can change trucks between visits.
int UpgradePanel::truckIndex() const { return currentTruck ? currentTruck() : 0; }

void UpgradePanel::save() {
    if (saveDataBase) saveDataBase->SaveDataBase();
}

// --- Lists ---------------------------------------------------------------------

void UpgradePanel::showStatus(const Tab& tab) {
    if (!tab.data) return;
    const int n = int(tab.buttons.size());
    for (int i = 0; i < n; ++i) {
        hv::GameObject* b = tab.buttons[i];
        if (!b) continue;
        bool locked = tab.data->IsLocked(i);
        show(b->child(1), locked);
        show(b->child(2), !locked);
    }
    // Every button is refreshed, not only the tapped one, because equipping an entry also takes
    // the mark off another.
    for (int i = 0; i < n; ++i)
        if (hv::GameObject* b = tab.buttons[i]) show(b->child(3), tab.data->isUsed(i));
}

void UpgradePanel::ShowBtnStatus() { showStatus(bannerTab()); }
void UpgradePanel::ShowPoetryBtnStatus() { showStatus(poetryTab()); }

void UpgradePanel::Banner() {
    // YesPurchased() tells the tab by which list is active, so the other list has to be hidden,
    // not merely covered.
    show(ShairiPanel, false);
    show(BannerPanel, true);
    hv::Animator::setTriggerOn(btnBanner, "Pressed");
    hv::Animator::setTriggerOn(btnPoetry, "Normal");
}

void UpgradePanel::Poetry() {
    show(BannerPanel, false);
    show(ShairiPanel, true);
    hv::Animator::setTriggerOn(btnPoetry, "Pressed");
    hv::Animator::setTriggerOn(btnBanner, "Normal");
}

// --- Buying --------------------------------------------------------------------

void UpgradePanel::open(const Tab& tab, int a) {
    // A button past the catalogue's entries has nothing to sell or put on.
    if (!tab.data || !tab.data->isEntry(a)) return;
    // Owned entries skip the price test, so they can be put on with no coins left.
    if (!tab.data->IsLocked(a)) {
        equipIn(tab, a);
        return;
    }
    const int price = tab.data->GetPrice(a);
    // A balance equal to the price is enough: 500 coins buy an entry at 500, while 499 bring up
    // the notice and no confirmation.
    if (coins() < price) {
        hv::Log::info(std::string("not enough coins for ") + tab.what + " " + std::to_string(a) + " (price " +
                      std::to_string(price) + ")");
        CoinsNotice::tooFew(price, coins());
        return;
    }
    if (tab.banner)
        PurchaseItem(a);
    else
        PurchasePoetryItem(a);
}

void UpgradePanel::OpenBanner(int a) { open(bannerTab(), a); }
void UpgradePanel::OpenPoetry(int a) { open(poetryTab(), a); }

void UpgradePanel::PurchaseItem(int a) {
    // Only remembers the choice and asks; no coins move until YesPurchased().
    selectedBanner = a;
    if (purchaseText && bannerData)
        purchaseText->setText("Buy for " + std::to_string(bannerData->GetPrice(a)) + " coins?");
    show(purchasePanel, true);
}

void UpgradePanel::PurchasePoetryItem(int a) {
    // Kept apart from the banner choice, so a pending entry in one tab does not overwrite the
    // other's.
    selectedPoetry = a;
    if (purchaseText && poetryData)
        purchaseText->setText("Buy for " + std::to_string(poetryData->GetPrice(a)) + " coins?");
    show(purchasePanel, true);
}

void UpgradePanel::confirm(const Tab& tab) {
    // The choice is not cleared after a purchase or a refusal, so a repeated yes comes back to the
    // same entry and the tests below decide again.
    const int a = tab.selected;
    if (!tab.data || !tab.data->isEntry(a)) {
        show(purchasePanel, false);
        return;
    }
    // Paid for already (a second confirmation): equip it, charge nothing.
    if (!tab.data->IsLocked(a)) {
        equipIn(tab, a);
        show(purchasePanel, false);
        return;
    }
    const int price = tab.data->GetPrice(a);
    // Read once and used for both the test and the payment, so what is stored cannot fall below
    // zero: 700 coins at a price of 500 leave 200.
    const int balance = coins();
    if (balance < price) {
        hv::Log::info(std::string("purchase of ") + tab.what + " " + std::to_string(a) +
                      " refused: " + std::to_string(balance) + " coins, price " + std::to_string(price));
        show(purchasePanel, false);
        return;
    }
    // The coins first, with a note of what they bought; the keeper then
    // writes the entry into its file (equipping saves).
    auto pay = [&] { hv::Prefs::instance()->SetInt(keys::kCoins, balance - price); };
    // The payment is passed as a step for the keeper to run, which lets it tie the coins to the
    // entry. Without a keeper, the coins go first and the entry is then unlocked in memory.
    if (saveDataBase) {
        saveDataBase->buy(*tab.data, a, pay);
    } else {
        pay();
        tab.data->SetLockedUnlocked(a);
    }
    // Comes after the unlocking, since it redraws the markers from the locked state and saves the
    // result.
    equipIn(tab, a);
    show(purchasePanel, false);
}

void UpgradePanel::YesPurchased() {
    // Looks at each list's own active flag, with banners first. When neither list is active,
    // nothing is bought and the confirmation stays open.
    if (BannerPanel && BannerPanel->activeSelf())
        confirm(bannerTab());
    else if (ShairiPanel && ShairiPanel->activeSelf())
        confirm(poetryTab());
}

void UpgradePanel::NotPurchased() { show(purchasePanel, false); }

// --- Equipping -----------------------------------------------------------------

void UpgradePanel::equipIn(const Tab& tab, int a) {
    // Needs a catalogue, which each caller checks beforehand. The mark moves first because both
    // the redraw and the save read it; they still happen when setTexture() finds no artwork or
    // material.
    tab.data->Used(a);
    setTexture(tab, a, tab.banner);
    showStatus(tab);
    save();
}

void UpgradePanel::Equipped(int equip) {
    // Goes straight to equipping without asking about lock or coins; OpenBanner() is the route
    // that tests them.
    if (bannerData) equipIn(bannerTab(), equip);
}

void UpgradePanel::EquippedPoetry(int equip) {
    if (poetryData) equipIn(poetryTab(), equip);
}

void UpgradePanel::setTexture(const Tab& tab, int a, bool logName) {
    // An entry without artwork is passed over silently, while a truck without a material is logged
    // below.
    if (a < 0 || a >= int(tab.textures.size()) || !tab.textures[a]) return;
    const int truck = truckIndex();
    if (truck < 0 || truck >= int(tab.materials.size()) || !tab.materials[truck]) {
        hv::Log::warning(std::string("UpgradePanel: no ") + tab.what + " material for showroom truck " +
                         std::to_string(truck) + "; the truck keeps its look");
        return;
    }
    // The two indices are independent: entry 2 chosen while truck 1 is on show puts textures[2] on
    // materials[1].
    tab.materials[truck]->setMainTexture(tab.textures[a]);
    if (logName) hv::Log::info("TextureName" + tab.textures[a]->name());
}

void UpgradePanel::SetBannerTextures(int currentBanner) { setTexture(bannerTab(), currentBanner, true); }
void UpgradePanel::SetPoetryTextures(int currentBanner) { setTexture(poetryTab(), currentBanner, false); }

// --- Leaving -------------------------------------------------------------------

void UpgradePanel::UnequippedAll() {
    // Both catalogues are cleared before the single save, so the stored data never holds one tab
    // cleared and the other not.
    if (bannerData) bannerData->UnUsed();
    if (poetryData) poetryData->UnUsed();
    ShowBtnStatus();
    ShowPoetryBtnStatus();
    save();
}

// Textures already on the trucks stay: only the equipped marks go.
void UpgradePanel::Back() {
    // The marks are cleared and saved before the panel closes, and the showroom takes over last,
    // once the shop is hidden. The callback may be left unset.
    UnequippedAll();
    show(upgradePanel, false);
    if (returnToShowroom) returnToShowroom();
}

void UpgradePanel::remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) {
    // Swaps each stored object pointer for its mapped counterpart in place; the button lists
    // follow below and keep their order, on which the entry numbers depend.
    for (hv::GameObject** o :
         {&upgradePanel, &BannerPanel, &ShairiPanel, &purchasePanel, &btnBanner, &btnPoetry})
        *o = map(*o);
    for (auto* list : {&banners, &poetries})
        for (auto& o : *list) o = map(o);
}

void UpgradePanel::reflect(hv::Reflector& r) {
    r.field("selectedBanner", selectedBanner);
    r.field("selectedPoetry", selectedPoetry);
    // The artwork each showroom truck wears, by texture name ("" for none),
    // so that scripts can see which truck a change reached.
    static const char* const kBannerOn[] = {"bannerOnTruck0", "bannerOnTruck1", "bannerOnTruck2",
                                            "bannerOnTruck3", "bannerOnTruck4", "bannerOnTruck5"};
    static const char* const kPoetryOn[] = {"poetryOnTruck0", "poetryOnTruck1", "poetryOnTruck2",
                                            "poetryOnTruck3", "poetryOnTruck4", "poetryOnTruck5"};
    // Builds a getter that looks up the material when it is run, so it reports the current
    // artwork, not that of registration time. The list is held by reference and must outlive the
    // getter, while t is copied because the loop below changes it.
    auto wears = [](const std::vector<std::shared_ptr<hv::Material>>& mats, std::size_t t) {
        return [&mats, t] {
            auto tex = t < mats.size() && mats[t] ? mats[t]->mainTexture() : nullptr;
            return hv::FieldValue{tex ? tex->name() : std::string()};
        };
    };
    // The names cover six trucks; with four materials, slots 4 and 5 read as an empty name.
    for (std::size_t t = 0; t < std::size(kBannerOn); ++t) {
        r.field(kBannerOn[t], wears(bannerMaterials, t));
        r.field(kPoetryOn[t], wears(poetryMaterials, t));
    }
    // Makes the shop's controls callable by name, so scripts take the same path as the buttons.
    auto op = r.ops(*this);
    op("Banner", &UpgradePanel::Banner);
    op("Poetry", &UpgradePanel::Poetry);
    op("OpenBanner", &UpgradePanel::OpenBanner);
    op("OpenPoetry", &UpgradePanel::OpenPoetry);
    op("YesPurchased", &UpgradePanel::YesPurchased);
    op("NotPurchased", &UpgradePanel::NotPurchased);
    op("Back", &UpgradePanel::Back);
    op("UnequippedAll", &UpgradePanel::UnequippedAll);
}
