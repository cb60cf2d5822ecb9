/*
 * Turns two JSON catalogues into shop entries with a texture for each. fill() has read() check a
 * whole file, takes the built-in list if anything in it is wrong, and then adds entry and texture
 * in the same loop, so that both lists share their indices. loadFrom() does this once per kind,
 * and shared() keeps the result until it is called under another engine id.
 */
#include "decor/DecorContent.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "decor/DecorArt.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonUtility.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"

namespace fs = std::filesystem;

namespace {

// The defaults describe an entry that is locked and not equipped. builtIn() never sets isUsed, so
// its catalogues start with nothing equipped.
struct AssetEntry {
    std::string name;
    bool isLocked = true;
    bool isUsed = false;
    int price = 0;
    std::string pattern;             // banners
    std::vector<std::string> lines;  // poems
    std::vector<std::string> colors;

    template <class V>
    void visitFields(V& v) {
        // The strings are the keys in the asset files; renaming one means changing the files too.
        v("name", name);
        v("isLocked", isLocked);
        v("isUsed", isUsed);
        v("price", price);
        v("pattern", pattern);
        v("lines", lines);
        v("colors", colors);
    }
};

struct AssetFile {
    std::vector<AssetEntry> entries;
    template <class V>
    void visitFields(V& v) {
        v("entries", entries);
    }
};

enum class DecorKind { Banner, Poetry };

// Used when an asset file cannot be: plain but complete, so the shop works.
std::vector<AssetEntry> builtIn(DecorKind kind) {
    std::vector<AssetEntry> out;
    if (kind == DecorKind::Banner) {
        const char* colors[][2] = {{"#C0392B", "#F1C40F"}, {"#1F618D", "#F0F3F4"}, {"#1E8449", "#F4D03F"},
                                   {"#6C3483", "#F5B7B1"}, {"#D35400", "#212F3D"}, {"#117A65", "#FDFEFE"}};
        // The count must match the rows of `colors`. Only entry 0 starts unlocked, at price 0; the
        // others cost 300 more each, up to 1500 for the sixth.
        for (int i = 0; i < 6; ++i) {
            AssetEntry e;
            e.name = "Banner " + std::to_string(i + 1);
            e.isLocked = i > 0;
            e.price = 300 * i;
            e.pattern = DecorArt::patterns()[std::size_t(i) % DecorArt::patterns().size()];
            e.colors = {colors[i][0], colors[i][1]};
            out.push_back(e);
        }
    } else {
        for (int i = 0; i < 6; ++i) {
            AssetEntry e;
            e.name = "Verse " + std::to_string(i + 1);
            e.isLocked = i > 0;
            e.price = 250 * i;
            e.lines = {"Drive safe, drive slow,", "home is where the roads go."};
            e.colors = {"#1B2631", "#FDF2E9"};
            out.push_back(e);
        }
    }
    return out;
}

// Empty when the file holds a usable catalogue of `kind`, else why not.
std::string read(const fs::path& file, DecorKind kind, std::vector<AssetEntry>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "it cannot be opened";
    std::string text(std::istreambuf_iterator<char>(in), {});
    // Parsed into a local object, so a file that fails any check leaves `out` untouched.
    AssetFile asset;
    if (auto err = hv::JsonUtility::fromJsonOverwrite(text, asset); !err.empty()) return err;
    if (asset.entries.empty()) return "it lists no entries";
    std::set<std::string> names;
    int used = 0;
    for (std::size_t i = 0; i < asset.entries.size(); ++i) {
        const auto& e = asset.entries[i];
        const std::string where = "entry " + std::to_string(i);
        if (e.name.empty()) return where + " has no name";
        // insert() reports false in `second` when the name is already in the set, which catches
        // duplicates in the same step.
        if (!names.insert(e.name).second) return where + " repeats the name \"" + e.name + "\"";
        if (e.price < 0) return where + " has a negative price";
        if (e.isUsed && e.isLocked) return where + " is equipped but not bought";
        // A bool adds 0 or 1. The total is judged after the loop, so a fault in a single entry is
        // reported first.
        used += e.isUsed;
        for (const auto& c : e.colors)
            if (!DecorArt::parseColor(c)) return where + " has a colour that is not #RRGGBB: " + c;
        if (kind == DecorKind::Banner && !DecorArt::isPattern(e.pattern))
            return where + " has an unknown pattern \"" + e.pattern + "\"";
        if (kind == DecorKind::Poetry && e.lines.empty()) return where + " has no lines";
        // fill() takes colors[0] as ink and colors[1] as paper without a further check, so exactly
        // two must be present. Banners may have fewer, since DecorArt::banner() completes them.
        if (kind == DecorKind::Poetry && e.colors.size() != 2) return where + " needs two colours, ink and paper";
    }
    if (used > 1) return "more than one entry is equipped";
    out = std::move(asset.entries);
    return {};
}

// Dereferences each parse result without a test, so the entries must have passed read() or come
// from builtIn().
std::vector<hv::Color> colorsOf(const AssetEntry& e) {
    std::vector<hv::Color> out;
    for (const auto& c : e.colors) out.push_back(*DecorArt::parseColor(c));
    return out;
}

void fill(const fs::path& file, DecorKind kind, ScriptableInt& data,
          std::vector<std::shared_ptr<hv::Texture>>& textures) {
    std::vector<AssetEntry> entries;
    if (auto why = read(file, kind, entries); !why.empty()) {
        hv::Log::warning("decoration catalogue " + file.string() + " cannot be used (" + why +
                         "); the built-in catalogue stands in");
        entries = builtIn(kind);
    }
    // Both lists are emptied together, as leftovers in one would shift its indices against the
    // other.
    data.bannerData.clear();
    textures.clear();
    for (const auto& e : entries) {
        data.bannerData.push_back({e.name, e.isLocked, e.isUsed, e.price});
        auto colors = colorsOf(e);
        if (kind == DecorKind::Banner)
            textures.push_back(DecorArt::banner(e.name, e.pattern, colors));
        else
            textures.push_back(DecorArt::poetry(e.name, e.lines, colors[0], colors[1]));
    }
}

}  // namespace

fs::path DecorContent::assetFolder() { return hv::Assets::file("decor"); }

// The two kinds are filled independently: a bad poetry file does not cost the banners their
// authored catalogue.
std::unique_ptr<DecorContent> DecorContent::loadFrom(const fs::path& folder) {
    auto c = std::make_unique<DecorContent>();
    fill(folder / "banners.json", DecorKind::Banner, c->banners, c->bannerTextures);
    fill(folder / "poetry.json", DecorKind::Poetry, c->poetry, c->poetryTextures);
    return c;
}

DecorContent& DecorContent::shared() {
    static std::unique_ptr<DecorContent> content;
    static std::uint64_t engineId = 0;
    // Without an engine the id is 0, so calls made then share one content as well.
    auto* engine = hv::Engine::currentOrNull();
    std::uint64_t id = engine ? engine->id() : 0;
    if (!content || id != engineId) {
        // Replacing the content destroys the old object, so references from earlier calls and
        // pointers from persisted() end here. The id is stored afterwards; if loading throws, the
        // next call tries again.
        content = loadFrom(assetFolder());
        engineId = id;
    }
    return *content;
}
