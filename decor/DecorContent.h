#pragma once
// The decoration content of the game: the banner and poetry catalogues with
// their artwork, read from the asset files assets/decor/banners.json and
// assets/decor/poetry.json and kept for as long as the engine runs (the
// catalogues are data assets: what the shop changes stays in memory across
// menu visits, and PersistableSO keeps it on disk).
//
// Asset file: {"entries":[{"name":..., "isLocked":..., "isUsed":...,
// "price":..., ...art}, ...]}; a banner's art is "pattern" (DecorArt) and
// "colors" ["#RRGGBB", ...], a poem's is "lines" [...] and "colors"
// [ink, paper]. A file that is missing or does not hold a usable catalogue
// gives one warning line and the built-in catalogue of that kind instead.
#include <filesystem>
#include <memory>
#include <vector>

#include "decor/ScriptableInt.h"

namespace hv {
class Texture;
}

class DataAsset;

class DecorContent {
public:
    // Decoration files: DATA/decor_0.pso banners, DATA/decor_1.pso poetry.
    static constexpr const char* kPersisterName = "decor";

    ScriptableInt banners;
    ScriptableInt poetry;
    // Texture i belongs to entry i of the authored catalogue.
    std::vector<std::shared_ptr<hv::Texture>> bannerTextures;
    std::vector<std::shared_ptr<hv::Texture>> poetryTextures;

    // For PersistableSO::objectsToPersist, in file order.
    std::vector<DataAsset*> persisted() { return {&banners, &poetry}; }

    // The content of the running engine, read from assetFolder() at first
    // use; a new engine (a test) starts from the authored content again.
    static DecorContent& shared();
    static std::unique_ptr<DecorContent> loadFrom(const std::filesystem::path& folder);
    static std::filesystem::path assetFolder();
};
