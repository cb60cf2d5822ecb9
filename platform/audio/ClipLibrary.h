#pragma once
// The game's clips by name. builtin() synthesises every clip of ClipSynth
// once, on first use (scene builders call it while building), and keeps them
// for the life of the process; clips are immutable, so sharing them between
// scenes and engines is safe.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hv {

class ClipLibrary {
public:
    static constexpr const char* kEngine = "engine";
    static constexpr const char* kHorn = "horn";
    static constexpr const char* kWarning = "warning";
    static constexpr const char* kHit = "hit";
    static constexpr const char* kClick = "click";
    static constexpr const char* kBeep = "beep";
    static constexpr const char* kTyreSqueal = "tyreSqueal";
    static constexpr const char* kBrakeHiss = "brakeHiss";
    static constexpr const char* kReverseBeep = "reverseBeep";
    static constexpr const char* kWind = "wind";
    static constexpr const char* kRain = "rain";
    static constexpr const char* kSplash = "splash";
    static constexpr const char* kPump = "pump";
    static constexpr const char* kKnock = "knock";
    static constexpr const char* kCrash = "crash";
    // Music tracks are "music1", "music2", ... in player order.

    static const ClipLibrary& builtin();

    void add(std::shared_ptr<AudioClip> clip);
    // nullptr, with a warning line, for a name the library does not hold.
    std::shared_ptr<AudioClip> get(std::string_view name) const;
    bool has(std::string_view name) const;
    // The music tracks in player order.
    const std::vector<std::shared_ptr<AudioClip>>& music() const { return m_music; }
    // The main menu's own piece; the first gameplay track when there is none.
    std::shared_ptr<AudioClip> menuMusic() const {
        return m_menuMusic ? m_menuMusic : (m_music.empty() ? nullptr : m_music.front());
    }
    std::vector<std::string> names() const;

private:
    std::vector<std::shared_ptr<AudioClip>> m_clips;
    std::vector<std::shared_ptr<AudioClip>> m_music;
    std::shared_ptr<AudioClip> m_menuMusic;
};

}  // namespace hv
