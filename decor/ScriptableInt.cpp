#include "decor/ScriptableInt.h"

#include <algorithm>

#include "platform/core/JsonUtility.h"

int ScriptableInt::GetPrice(int bannerNo) const { return isEntry(bannerNo) ? bannerData[bannerNo].price : 0; }

bool ScriptableInt::IsLocked(int a) const { return isEntry(a) && bannerData[a].isLocked; }

bool ScriptableInt::isUsed(int a) const { return isEntry(a) && bannerData[a].isUsed; }

void ScriptableInt::SetLockedUnlocked(int a) {
    if (isEntry(a)) bannerData[a].isLocked = false;
}

void ScriptableInt::Used(int a) {
    for (int i = 0; i < count(); ++i) bannerData[i].isUsed = (i == a);
}

void ScriptableInt::UnUsed() {
    for (auto& e : bannerData) e.isUsed = false;
}

void ScriptableInt::BannerLocked() {
    for (auto& e : bannerData) {
        e.isLocked = true;
        e.isUsed = false;
    }
}

std::string ScriptableInt::toJson() const { return hv::JsonUtility::toJson(*this); }

std::string ScriptableInt::overwriteFromJson(const std::string& json) {
    ScriptableInt copy = *this;
    std::string error = hv::JsonUtility::fromJsonOverwrite(json, copy);
    if (!error.empty()) return error;
    auto used = std::count_if(copy.bannerData.begin(), copy.bannerData.end(),
                              [](const BannerData& e) { return e.isUsed; });
    if (used > 1) return "more than one entry is equipped";
    // A negative price would pay the player for buying.
    for (std::size_t i = 0; i < copy.bannerData.size(); ++i)
        if (copy.bannerData[i].price < 0) return "entry " + std::to_string(i) + " has a negative price";
    // A stored list shorter than the catalogue (an older file, or one cut
    // short) says nothing of the entries past its end: they keep the
    // catalogue's values, never equipped, rather than read as bought.
    for (std::size_t i = copy.bannerData.size(); i < bannerData.size(); ++i) {
        copy.bannerData.push_back(bannerData[i]);
        copy.bannerData.back().isUsed = false;
    }
    bannerData = std::move(copy.bannerData);
    return {};
}
