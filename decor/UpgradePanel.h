#pragma once
// The decoration shop: two tabs (banners, poetry) listing their catalogue's
// entries as buttons. A locked entry is bought with coins ("Coins") after a
// confirmation; a bought entry is equipped by tapping it, which puts its
// texture on the current showroom truck's banner or poetry material. Every
// change is saved at once through the PersistableSO on the same object.
//
// Each entry button has three markers among its children: child 1 shows
// while the entry is locked, child 2 once it is bought, child 3 while it is
// equipped (child 0 is free for the artwork).
//
// The showroom side (MenuManager) is reached through two callbacks that the
// scene builder sets, so that the shop knows nothing of the menu's class:
//   currentTruck      the showroom's current truck index (MenuManager.i);
//                     without it, truck 0.
//   returnToShowroom  what leaving the shop undoes on the menu: camera back
//                     to its showroom pose (RotateAroundCar resetPos), the
//                     next/previous truck buttons shown (HideObjects(true)),
//                     the shop button's animator enabled again.
// bannerMaterials / poetryMaterials hold one material per showroom truck,
// indexed by currentTruck(); the materials are shared with the trucks'
// decoration panels, so a change shows on the truck at once.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace hv {
class GameObject;
class Material;
class Text;
class Texture;
}  // namespace hv

class PersistableSO;
class ScriptableInt;

class UpgradePanel : public hv::ComponentOf<UpgradePanel> {
public:
    static constexpr const char* kTypeName = "UpgradePanel";

    // --- Scene references (set by the scene builder) -----------------------
    hv::GameObject* upgradePanel = nullptr;   // the shop panel
    hv::GameObject* BannerPanel = nullptr;    // the banner tab's list
    hv::GameObject* ShairiPanel = nullptr;    // the poetry tab's list
    hv::GameObject* purchasePanel = nullptr;  // confirmation of a purchase
    std::vector<hv::GameObject*> banners;     // entry buttons, catalogue order
    std::vector<hv::GameObject*> poetries;
    hv::GameObject* btnBanner = nullptr;  // tab buttons, each with an Animator
    hv::GameObject* btnPoetry = nullptr;
    ScriptableInt* bannerData = nullptr;
    ScriptableInt* poetryData = nullptr;
    std::vector<std::shared_ptr<hv::Texture>> bannerTextures;  // catalogue order
    std::vector<std::shared_ptr<hv::Texture>> poetryTextures;
    std::vector<std::shared_ptr<hv::Material>> bannerMaterials;  // one per showroom truck
    std::vector<std::shared_ptr<hv::Material>> poetryMaterials;
    // Optional: the purchase panel's question, given the price when it opens.
    hv::Text* purchaseText = nullptr;

    // --- The showroom seam (see above) ---------------------------------------
    std::function<int()> currentTruck;
    std::function<void()> returnToShowroom;

    // --- Run time --------------------------------------------------------------
    int selectedBanner = 0;  // waiting for confirmation in each tab
    int selectedPoetry = 0;
    PersistableSO* saveDataBase = nullptr;  // taken from this object when created

    void awake() override;
    void start() override;

    // Controls.
    void Banner();
    void Poetry();
    void OpenBanner(int a);
    void OpenPoetry(int a);
    // Buys the entry waiting in the showing tab. The balance is tested again
    // here: coins may have been spent since the panel opened.
    void YesPurchased();
    void NotPurchased();
    void Back();

    // Internal steps, public for the scene's own wiring and for tests.
    void ShowBtnStatus();
    void ShowPoetryBtnStatus();
    void PurchaseItem(int a);
    void PurchasePoetryItem(int a);
    void Equipped(int equip);
    void EquippedPoetry(int equip);
    void UnequippedAll();
    void SetBannerTextures(int currentBanner);
    void SetPoetryTextures(int currentBanner);

    void remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) override;
    void reflect(hv::Reflector& r) override;

private:
    struct Tab;
    Tab bannerTab();
    Tab poetryTab();
    void showStatus(const Tab& tab);
    void open(const Tab& tab, int a);
    void confirm(const Tab& tab);
    void equipIn(const Tab& tab, int a);
    void setTexture(const Tab& tab, int a, bool logName);
    void save();
    int truckIndex() const;
};
