/*
 * Finds the assets folder by testing places relative to the program's own location, with an
 * environment variable that overrides them. The search runs once and its result is kept, so the
 * error for a missing folder is logged once too.
 */
#include "platform/core/Assets.h"

#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace hv {

namespace fs = std::filesystem;

fs::path Assets::programFolder() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

std::vector<fs::path> Assets::candidates(const fs::path& programFolder) {
    // For a program in /opt/game/bin the first place is /opt/game/share/haulvarn. With an empty
    // program folder the places become relative to the working directory.
    return {programFolder / ".." / "share" / "haulvarn", programFolder / "assets",
            programFolder / ".." / "assets"};
}

namespace {

fs::path lookUp() {
    const auto places = Assets::candidates(Assets::programFolder());
    for (const fs::path& place : places) {
        std::error_code ec;
        if (!fs::is_directory(place, ec)) continue;
        // Resolves links and ".." so that later paths are short and stable; if that fails, the
        // path is only tidied as text.
        fs::path clean = fs::weakly_canonical(place, ec);
        return ec ? place.lexically_normal() : clean;
    }
    std::string tried;
    for (const fs::path& place : places)
        tried += (tried.empty() ? "" : ", ") + place.lexically_normal().string();
    Log::error("the game's assets are not installed: none of " + tried +
               " is a folder (HAULVARN_ASSETS names another)");
    return places.front().lexically_normal();
}

}  // namespace

fs::path Assets::root() {
    if (const char* env = std::getenv("HAULVARN_ASSETS"); env && *env) return env;
    // Initialised on the first call that gets past the variable; the language makes other threads
    // wait for it.
    static const fs::path found = lookUp();
    return found;
}

}  // namespace hv
