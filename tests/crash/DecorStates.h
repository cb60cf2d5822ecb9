#pragma once
// Numbered states of the two decoration catalogues, so that a kill test can
// tell from a file which save it holds. State n starts from the authored
// catalogue, buys entries 0..k and equips entry k (k = n mod the number of
// entries), and puts n in the first entry's price: prices are stored with the
// catalogue, so every state differs from every other one and a file that
// went back to an older save is caught, not only a damaged one.
#include <optional>

#include "decor/ScriptableInt.h"

class DecorStates {
public:
    // `banners` and `poetry` as authored (DecorContent's catalogues).
    DecorStates(ScriptableInt banners, ScriptableInt poetry);

    // Sets `catalogue` (0 banners, 1 poetry) to state n.
    void apply(int catalogue, int n, ScriptableInt& out) const;
    ScriptableInt make(int catalogue, int n) const;
    // The state `c` is in, or nothing when it is in no numbered state.
    std::optional<int> stateOf(int catalogue, const ScriptableInt& c) const;

    static constexpr int kCatalogues = 2;

private:
    ScriptableInt m_authored[kCatalogues];
};
