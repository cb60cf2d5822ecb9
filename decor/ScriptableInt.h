#pragma once
// A decoration catalogue (banners or poetry): the entries with their price
// and state. Entry i belongs to button i and texture i of the shop panel.
// Indices count from 0; an index that is not an entry reads as 0 / false and
// changes nothing, except Used(), which then leaves no entry equipped.
// Invariant kept by every operation: at most one entry has isUsed set.
#include <string>
#include <vector>

#include "decor/BannerData.h"
#include "decor/DataAsset.h"

class ScriptableInt : public DataAsset {
public:
    std::vector<BannerData> bannerData;

    ScriptableInt() = default;
    explicit ScriptableInt(std::vector<BannerData> entries) : bannerData(std::move(entries)) {}

    int count() const { return int(bannerData.size()); }
    bool isEntry(int a) const { return a >= 0 && a < count(); }

    int GetPrice(int bannerNo) const;
    bool IsLocked(int a) const;
    bool isUsed(int a) const;
    // Marks the entry bought.
    void SetLockedUnlocked(int a);
    // Makes entry a the only equipped one.
    void Used(int a);
    void UnUsed();
    // Back to nothing bought and nothing equipped.
    void BannerLocked();

    // Only the entry list is stored: {"bannerData":[{...},...]}.
    template <class V>
    void visitFields(V& v) {
        v("bannerData", bannerData);
    }
    std::string toJson() const override;
    // The stored list replaces the entries it holds; entries past its end
    // keep their values, unequipped. Also refuses a text that equips more
    // than one entry or has a negative price.
    std::string overwriteFromJson(const std::string& json) override;
};
