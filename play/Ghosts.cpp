/*
 * Finds, reads and replaces the ghost files, turning a failure into a warning and an empty result
 * so that the level can go on. load() passes one text, `why`, through reading, decoding and the
 * level check, and a file that fails any of them is moved aside. Without a data folder both load()
 * and save() give up silently.
 */
#include "play/Ghosts.h"

#include "platform/core/Application.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/SmallFile.h"
#include "platform/store/Prefs.h"
#include "play/PrefKeys.h"

namespace fs = std::filesystem;

// Stored the other way round: 1 means off, so a missing key reads as 0 and leaves ghosts on.
bool Ghosts::enabled() { return hv::Prefs::instance()->GetInt(keys::kGhostToggle, 0) != 1; }

void Ghosts::setEnabled(bool on) { hv::Prefs::instance()->SetInt(keys::kGhostToggle, on ? 0 : 1); }

fs::path Ghosts::file(BestTimes::Level level) {
    return hv::Application::dataPath() / "ghosts" / (BestTimes::name(level) + ".ghost");
}

std::optional<GhostTrack> Ghosts::load(BestTimes::Level level) {
    const fs::path path = file(level);
    std::error_code ec;
    // Looks at the link itself and not its target, so a dangling link goes on to the read below
    // instead of passing for "no ghost yet".
    if (hv::Application::dataPath().empty() || !fs::exists(fs::symlink_status(path, ec))) return std::nullopt;
    std::string bytes, why = hv::SmallFile::read(path, kMaxFileBytes, bytes);
    std::optional<GhostTrack> track;
    if (why.empty()) track = GhostTrack::decode(bytes, why);
    // An intact file can still be the wrong one, such as another level's ghost copied to this
    // name.
    if (track && !(track->level == level)) {
        why = "it is the ghost of " + BestTimes::name(track->level);
        track.reset();
    }
    if (track) return track;
    std::string error;
    fs::path aside = hv::SmallFile::moveAside(path, error);
    hv::Log::warning("ghost file " + path.string() + " is not usable (" + why +
                     "); the level plays without a ghost" +
                     (aside.empty() ? " and the file stays (it cannot be moved aside: " + error + ")"
                                    : " and the file was moved to " + aside.string()));
    return std::nullopt;
}

bool Ghosts::save(const GhostTrack& track) {
    if (hv::Application::dataPath().empty()) return false;
    const fs::path path = file(track.level);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // When the folder cannot be made the write is not tried, and the warning gives the folder's
    // error.
    std::string error = ec ? ec.message() : hv::AtomicFile::write(path, track.encode());
    if (error.empty()) return true;
    hv::Log::warning("the ghost of the best run cannot be saved to " + path.string() + " (" + error + ")");
    return false;
}
