#pragma once
// The purchase side of the kill tests: a session that buys decorations
// through the shop and trucks and modes as the menu does, in a forked child,
// until everything is owned or the parent kills it; and the value the
// invariant is about, read as the game reads it at start-up.
#include <cstdint>
#include <filesystem>

namespace hv {
class Prefs;
}
class DecorContent;

struct ShopItem {
    const char* flag;
    int price;
};

class PurchaseSession {
public:
    // What the menu sells for coins, with the flag each purchase sets.
    static const ShopItem kShop[5];
    // Exit code when everything was bought before a kill.
    static constexpr int kAllBought = 20;
    static constexpr int kNoStore = 21;
    static constexpr int kPipeGone = 22;

    // Coins plus the prices of everything owned: decoration entries bought
    // (at the prices their files hold) and the trucks and modes whose flag is
    // set. A purchase moves value from the coins to what is owned; nothing
    // else in a purchase session changes it.
    static long long value(const hv::Prefs& prefs, const DecorContent& content);

    // In the child: opens the game's store and the decoration shop on
    // `dataDir` (the keeper reads the files and finishes any purchase a kill
    // cut short, as at every start), then buys what is not owned yet, in an
    // order drawn from `seed`, sending one byte 'R' once it has started, then
    // 'B' before and 'D' after each purchase to `reportFd`. Never returns.
    [[noreturn]] static void run(const std::filesystem::path& dataDir, int reportFd, std::uint32_t seed);
};
