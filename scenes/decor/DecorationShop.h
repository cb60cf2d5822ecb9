#pragma once
// Builds the decoration shop into the menu's shop panel (see
// scenes/menu/DecorShopHook.h): UpgradePanel and PersistableSO on the menu's
// controller, the two tab lists with one entry button per catalogue entry,
// the purchase question, the back button, and the wiring of the shop's
// showroom seam to MenuManager (current truck index, leaving the shop) and
// to the trucks' "bannerPanel" / "poetryPanel" materials.
//
// Install once before the menu is built:
//   setDecorShopBuilder(&buildDecorationShop);
//
// Objects, by the names tests and scenarios use: "Banner" and "Poetry" (tab
// buttons), "BannerPanel" and "ShairiPanel" (the lists; each holds the
// scroll view MenuManager scrolls, "scrollRectBanner" / "scrollRectPoetry"),
// "OpenBanner(i)" / "OpenPoetry(i)" (entry buttons; children "label",
// "locked", "bought", "equipped", "art"), "purchasePanel" with
// "YesPurchased" and "NotPurchased", and "Back".
struct DecorShopSite;

void buildDecorationShop(DecorShopSite& site);
