#include "platform/audio/ClipLibrary.h"

#include "platform/audio/ClipSynth.h"
#include "platform/core/Log.h"

namespace hv {

const ClipLibrary& ClipLibrary::builtin() {
    static const ClipLibrary library = [] {
        ClipLibrary lib;
        lib.add(ClipSynth::engine());
        lib.add(ClipSynth::horn());
        lib.add(ClipSynth::warning());
        lib.add(ClipSynth::hit());
        lib.add(ClipSynth::click());
        for (auto make : {&ClipSynth::beep, &ClipSynth::tyreSqueal, &ClipSynth::brakeHiss,
                          &ClipSynth::reverseBeep, &ClipSynth::wind, &ClipSynth::rain, &ClipSynth::splash,
                          &ClipSynth::pump, &ClipSynth::knock, &ClipSynth::crash})
            lib.add(make());
        for (int i = 0; i < ClipSynth::kMusicTracks; ++i) {
            auto track = ClipSynth::music(i);
            lib.m_music.push_back(track);
            lib.add(std::move(track));
        }
        return lib;
    }();
    return library;
}

void ClipLibrary::add(std::shared_ptr<AudioClip> clip) {
    if (!clip) return;
    for (auto& c : m_clips)
        if (c->name() == clip->name()) {
            c = std::move(clip);  // a later clip of the same name replaces it
            return;
        }
    m_clips.push_back(std::move(clip));
}

std::shared_ptr<AudioClip> ClipLibrary::get(std::string_view name) const {
    for (auto& c : m_clips)
        if (c->name() == name) return c;
    Log::warning("ClipLibrary: no clip named \"" + std::string(name) + "\"");
    return nullptr;
}

bool ClipLibrary::has(std::string_view name) const {
    for (auto& c : m_clips)
        if (c->name() == name) return true;
    return false;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    for (auto& c : m_clips) out.push_back(c->name());
    return out;
}

}  // namespace hv
