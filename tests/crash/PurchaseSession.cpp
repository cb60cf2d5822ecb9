/*
 * Buys random decorations, trucks and modes on a real data folder until the process is killed or
 * nothing is left to buy, and computes the total by which such a run is judged. The session opens
 * the store, loads a scene whose file keeper and shop work on the same shared catalogues, then
 * repeats: list what is still locked, pick one, report, buy, report. It leaves only through _exit,
 * so no destructor gets to tidy up or save on the way out.
 */
#include "PurchaseSession.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <random>
#include <vector>

#include "decor/DecorContent.h"
#include "decor/PersistableSO.h"
#include "decor/UpgradePanel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "play/PrefKeys.h"

// Both the buying and the total read these prices, so the two cannot drift apart.
const ShopItem PurchaseSession::kShop[5] = {{keys::kBuyTruck1, 1000},
                                            {keys::kBuyTruck2, 2000},
                                            {keys::kFreeModeBuy, 500},
                                            {keys::kTimeModeBuy, 1000},
                                            {keys::kParkingModeBuy, 2000}};

// A finished purchase only moves its price from coins to owned things, so the sum stays put: 5000
// coins become 4000 plus an owned 1000. Entries unlocked from the start count too, which adds the
// same amount before and after.
long long PurchaseSession::value(const hv::Prefs& prefs, const DecorContent& content) {
    long long v = prefs.GetInt(keys::kCoins, 0);
    for (const ScriptableInt* c : {&content.banners, &content.poetry})
        for (int i = 0; i < c->count(); ++i)
            if (!c->IsLocked(i)) v += c->GetPrice(i);
    for (const ShopItem& item : kShop)
        if (prefs.GetInt(item.flag, 0) == 1) v += item.price;
    return v;
}

void PurchaseSession::run(const std::filesystem::path& dataDir, int reportFd, std::uint32_t seed) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a parent that died first
    hv::Log::setEcho(false);

    hv::Engine::Options options;
    options.dataDir = dataDir;
    hv::Engine engine(options);
    hv::Prefs& prefs = engine.prefs();
    if (!prefs.isPersistent()) ::_exit(kNoStore);

    // The shop on the menu's controller object, with its file keeper.
    DecorContent& content = DecorContent::shared();
    UpgradePanel* shop = nullptr;
    engine.scenes().registerScene("Shop", [&](hv::Scene& s) {
        auto& o = s.createObject("MainMenuController");
        auto& keeper = o.addComponent<PersistableSO>();
        keeper.persisterName = DecorContent::kPersisterName;
        keeper.objectsToPersist = content.persisted();
        shop = &o.addComponent<UpgradePanel>();
        shop->bannerData = &content.banners;
        shop->poetryData = &content.poetry;
        shop->BannerPanel = &s.createObject("BannerPanel", &o);
        shop->ShairiPanel = &s.createObject("ShairiPanel", &o);
        shop->purchasePanel = &s.createObject("purchasePanel", &o);
    });
    engine.scenes().load(0);
    // The scene callback sets the shop pointer, so the scene has to be built before the loop uses
    // it.
    engine.scenes().applyPendingLoad();

    auto report = [&](char what) {
        if (::write(reportFd, &what, 1) != 1) ::_exit(kPipeGone);
    };
    report('R');  // started: the keeper has read the files
    // A purchase, as the player makes it: a decoration through the shop's
    // tab, entry and confirm button; a truck or mode as the menu's buy
    // buttons write it, the coins and the flag in one group.
    struct Choice {
        ScriptableInt* catalogue;  // nullptr: the shop item
        int index;
    };
    std::mt19937 rng(seed);
    for (;;) {
        // Listed anew on each pass from the current catalogues and store, so things bought a
        // moment ago, or by an earlier session on this folder, are not bought twice.
        std::vector<Choice> open;
        for (ScriptableInt* c : {&content.banners, &content.poetry})
            for (int i = 0; i < c->count(); ++i)
                if (c->IsLocked(i)) open.push_back({c, i});
        for (int i = 0; i < int(std::size(kShop)); ++i)
            if (prefs.GetInt(kShop[i].flag, 0) != 1) open.push_back({nullptr, i});
        if (open.empty()) ::_exit(kAllBought);
        // The list is not empty here, so the modulo is defined; the same seed on the same folder
        // state repeats the same picks.
        const Choice pick = open[rng() % open.size()];
        // Sent before anything changes, with its partner sent after the purchase returns: a kill
        // in between leaves one more B than D, which is how the parent counts kills inside a
        // purchase.
        report('B');
        if (pick.catalogue == &content.banners) {
            shop->Banner();
            shop->OpenBanner(pick.index);
            shop->YesPurchased();
        } else if (pick.catalogue) {
            shop->Poetry();
            shop->OpenPoetry(pick.index);
            shop->YesPurchased();
        } else {
            const ShopItem& item = kShop[pick.index];
            const int coins = prefs.GetInt(keys::kCoins, 0);
            // Written apart, a kill between the two could leave 500 coins gone with the flag still
            // unset, and the total 500 short.
            prefs.together([&] {
                prefs.SetInt(keys::kCoins, coins - item.price);
                prefs.SetInt(item.flag, 1);
            });
        }
        report('D');
    }
}
