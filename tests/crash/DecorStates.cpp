/*
 * Builds numbered catalogue states from the authored entries, and recognises one by reading its
 * number from the first price, rebuilding that state and comparing all the entries.
 */
#include "DecorStates.h"

DecorStates::DecorStates(ScriptableInt banners, ScriptableInt poetry)
    : m_authored{std::move(banners), std::move(poetry)} {}

void DecorStates::apply(int catalogue, int n, ScriptableInt& out) const {
    out.bannerData = m_authored[catalogue].bannerData;
    if (out.bannerData.empty()) return;
    // With 5 entries, n = 7 gives k = 2: entries 0 to 2 are unlocked and 2 is equipped.
    const int k = n % out.count();
    for (int i = 0; i <= k; ++i) out.SetLockedUnlocked(i);
    out.Used(k);
    out.bannerData[0].price = n;
}

ScriptableInt DecorStates::make(int catalogue, int n) const {
    ScriptableInt c;
    apply(catalogue, n, c);
    return c;
}

std::optional<int> DecorStates::stateOf(int catalogue, const ScriptableInt& c) const {
    if (c.bannerData.empty()) return std::nullopt;
    const int n = c.bannerData[0].price;
    if (n < 0 || make(catalogue, n).bannerData != c.bannerData) return std::nullopt;
    return n;
}
