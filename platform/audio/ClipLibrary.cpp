/*
 * Keeps a list of named recipes and makes each clip on the first get, storing it beside its recipe
 * for later calls. The built-in library is registered once: synthesised sounds directly, music
 * through recipes that load a score and wrap it in a stream. One mutex guards the entry list, and
 * it stays held while a recipe runs. The list of track names has no lock, as it is filled only
 * while builtin() sets the library up.
 */
#include "platform/audio/ClipLibrary.h"

#include "platform/audio/ClipSynth.h"
#include "platform/audio/Score.h"
#include "platform/audio/ScoreStream.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace hv {

namespace {
const char* const kTrackFiles[ClipSynth::kMusicTracks] = {"drive1.json", "drive2.json", "drive3.json"};
}  // namespace

const ClipLibrary& ClipLibrary::builtin() {
    static ClipLibrary lib;
    // A local static's initialiser runs once even when several threads arrive together, so no
    // caller sees a half-filled library.
    static const bool filled = [] {
        const std::pair<const char*, std::shared_ptr<AudioClip> (*)()> sounds[] = {
            {kEngine, &ClipSynth::engine},
            {kHorn, &ClipSynth::horn},
            {kWarning, &ClipSynth::warning},
            {kHit, &ClipSynth::hit},
            {kClick, &ClipSynth::click},
            {kBeep, &ClipSynth::beep},
            {kTyreSqueal, &ClipSynth::tyreSqueal},
            {kBrakeHiss, &ClipSynth::brakeHiss},
            {kReverseBeep, &ClipSynth::reverseBeep},
            {kWind, &ClipSynth::wind},
            {kRain, &ClipSynth::rain},
            {kSplash, &ClipSynth::splash},
            {kPump, &ClipSynth::pump},
            {kKnock, &ClipSynth::knock},
            {kCrash, &ClipSynth::crash},
        };
        for (const auto& [name, make] : sounds) lib.add(name, make);
        // The pieces are note data, played as they are heard; a piece that
        // does not read falls back to a short built-in loop.
        auto piece = [](std::string file, std::string name, int fallback) -> Make {
            return [file, name, fallback]() -> std::shared_ptr<AudioClip> {
                auto score = std::make_shared<Score>(Score::load(Assets::file("music/" + file).string()));
                if (!score->empty())
                    return std::make_shared<AudioClip>(name, std::make_shared<ScoreStream>(std::move(score)));
                Log::warning("music: " + file + " has no notes; " + name + " plays a short loop");
                // A negative fallback yields null, which lets menuMusic() pick a gameplay track
                // instead.
                return fallback < 0 ? nullptr : ClipSynth::music(fallback);
            };
        };
        for (int i = 0; i < ClipSynth::kMusicTracks; ++i) {
            std::string name = "music" + std::to_string(i + 1);
            lib.add(name, piece(kTrackFiles[i], name, i));
            lib.m_music.push_back(name);
        }
        lib.add(kMenuMusic, piece("menu.json", kMenuMusic, -1));
        return true;
    }();
    (void)filled;
    return lib;
}

// Callers hold m_lock. The pointer goes into the vector, so it must not outlive that lock: a later
// add may move the entries.
ClipLibrary::Entry* ClipLibrary::find(std::string_view name) const {
    for (auto& e : m_entries)
        if (e.name == name) return &e;
    return nullptr;
}

void ClipLibrary::add(std::shared_ptr<AudioClip> clip) {
    if (!clip) return;
    std::string name = clip->name();
    add(name, [clip] { return clip; });
}

void ClipLibrary::add(const std::string& name, Make make) {
    std::lock_guard lock(m_lock);
    // Replacing clears the made clip, so the next get runs the new recipe; scenes that hold the
    // old clip keep it alive.
    if (Entry* e = find(name)) {
        *e = Entry{name, std::move(make), nullptr};
        return;
    }
    m_entries.push_back({name, std::move(make), nullptr});
}

std::shared_ptr<AudioClip> ClipLibrary::get(std::string_view name) const {
    std::lock_guard lock(m_lock);
    Entry* e = find(name);
    if (!e) {
        Log::warning("ClipLibrary: no clip named \"" + std::string(name) + "\"");
        return nullptr;
    }
    // A recipe must not call back into this library, since the mutex is not recursive. A null
    // result is not remembered: the next get runs the recipe again.
    if (!e->clip && e->make) e->clip = e->make();
    return e->clip;
}

bool ClipLibrary::has(std::string_view name) const {
    std::lock_guard lock(m_lock);
    return find(name) != nullptr;
}

std::vector<std::shared_ptr<AudioClip>> ClipLibrary::music() const {
    std::vector<std::shared_ptr<AudioClip>> out;
    for (const auto& name : m_music) out.push_back(get(name));
    return out;
}

std::shared_ptr<AudioClip> ClipLibrary::menuMusic() const {
    // Checked first because get() logs a warning for an unknown name.
    if (has(kMenuMusic))
        if (auto piece = get(kMenuMusic)) return piece;
    return m_music.empty() ? nullptr : get(m_music.front());
}

std::vector<std::string> ClipLibrary::names() const {
    std::lock_guard lock(m_lock);
    std::vector<std::string> out;
    for (auto& e : m_entries) out.push_back(e.name);
    return out;
}

}  // namespace hv
