#include "SessionChild.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <random>

#include "DecorStates.h"
#include "PurchaseSession.h"
#include "WriteReport.h"
#include "decor/DecorContent.h"
#include "decor/PersistableSO.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "play/PrefKeys.h"

namespace {

constexpr int kMaxSteps = 1000000;

}  // namespace

void SessionChild::run(const std::filesystem::path& dataDir, int reportFd, std::uint32_t seed,
                       bool decorSaves) {
    // Never outlive a parent that died before killing us.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    hv::Log::setEcho(false);

    hv::Engine::Options options;
    options.dataDir = dataDir;
    hv::Engine engine(options);
    hv::Prefs& prefs = engine.prefs();
    if (!prefs.isPersistent()) ::_exit(kNoStore);

    // The catalogues and their keeper, as on the menu's controller object:
    // enabling the keeper reads the files the last session left.
    DecorContent& content = DecorContent::shared();
    PersistableSO* keeper = nullptr;
    engine.scenes().registerScene("Session", [&](hv::Scene& s) {
        auto& k = s.createObject("MainMenuController").addComponent<PersistableSO>();
        k.persisterName = DecorContent::kPersisterName;
        k.objectsToPersist = content.persisted();
        keeper = &k;
    });
    engine.scenes().load(0);
    engine.scenes().applyPendingLoad();

    auto authored = DecorContent::loadFrom(DecorContent::assetFolder());
    const DecorStates states(authored->banners, authored->poetry);
    int decorState = 0;
    if (std::filesystem::exists(keeper->filePath(0))) {
        auto n = states.stateOf(0, content.banners);
        if (!n) ::_exit(kBadState);
        decorState = *n;
    }

    auto report = [&](WriteReport::Phase phase, WriteReport::What what, const std::string& key, int value) {
        auto r = WriteReport::make(phase, what, key, value);
        if (::write(reportFd, &r, sizeof r) != sizeof r) ::_exit(kPipeGone);
    };
    auto setInt = [&](const char* key, int value) {
        report(WriteReport::Phase::Begin, WriteReport::What::Pref, key, value);
        prefs.SetInt(key, value);
        report(WriteReport::Phase::Done, WriteReport::What::Pref, key, value);
    };

    namespace k = keys;
    const char* progress[] = {k::kTruckLevelCompleted, k::kTimeModeLevelCompleted, k::kParkingUnlock};
    const auto& shop = PurchaseSession::kShop;
    std::mt19937 rng(seed);
    for (int step = 0; step < kMaxSteps; ++step) {
        const unsigned roll = rng() % (decorSaves ? 10 : 8);
        if (roll < 5) {
            // A completed level: the progress key moves on (1..15, wrapping
            // so that every write changes the value).
            const char* key = progress[rng() % std::size(progress)];
            setInt(key, prefs.GetInt(key, 0) % 15 + 1);
        } else if (roll < 8) {
            // A purchase as the shop makes it: the balance and the flag in
            // one group, reported as done once the group has returned.
            const ShopItem& item = shop[rng() % std::size(shop)];
            const int coins = prefs.GetInt(k::kCoins, 0);
            if (coins < item.price) {
                setInt(k::kCoins, coins + 250);  // a level's pay
            } else {
                report(WriteReport::Phase::Begin, WriteReport::What::Pref, k::kCoins, coins - item.price);
                report(WriteReport::Phase::Begin, WriteReport::What::Pref, item.flag, 1);
                prefs.together([&] {
                    prefs.SetInt(k::kCoins, coins - item.price);
                    prefs.SetInt(item.flag, 1);
                });
                report(WriteReport::Phase::Done, WriteReport::What::Pref, k::kCoins, coins - item.price);
                report(WriteReport::Phase::Done, WriteReport::What::Pref, item.flag, 1);
            }
        } else {
            // The decoration shop after a purchase or an equip.
            ++decorState;
            states.apply(0, decorState, content.banners);
            states.apply(1, decorState, content.poetry);
            report(WriteReport::Phase::Begin, WriteReport::What::DecorSave, "", decorState);
            const bool saved = keeper->save();
            report(saved ? WriteReport::Phase::Done : WriteReport::Phase::Failed,
                   WriteReport::What::DecorSave, "", decorState);
        }
    }
    ::_exit(kFinished);
}
