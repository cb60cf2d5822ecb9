#pragma once
// The game's clips by name. builtin() holds every clip of ClipSynth; each is
// synthesised the first time a scene builder asks for it and kept for the
// life of the process; clips are immutable, so sharing them between
// scenes and engines is safe. The music is streamed from the pieces in
// assets/music/ (menu.json, drive1-3.json): each is meant to be played by one
// source at a time, as the game does.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hv {

class ClipLibrary {
public:
    using Make = std::function<std::shared_ptr<AudioClip>()>;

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
    static constexpr const char* kMenuMusic = "menuMusic";
    // Music tracks are "music1", "music2", ... in player order.

    static const ClipLibrary& builtin();

    void add(std::shared_ptr<AudioClip> clip);
    // A clip made the first time it is asked for, so that a scene pays only
    // for the sounds it uses. A later entry of the same name replaces it.
    void add(const std::string& name, Make make);
    // nullptr, with a warning line, for a name the library does not hold.
    std::shared_ptr<AudioClip> get(std::string_view name) const;
    bool has(std::string_view name) const;
    // The music tracks in player order.
    std::vector<std::shared_ptr<AudioClip>> music() const;
    // The main menu's own piece; the first gameplay track when there is none.
    std::shared_ptr<AudioClip> menuMusic() const;
    std::vector<std::string> names() const;

private:
    struct Entry {
        std::string name;
        Make make;
        std::shared_ptr<AudioClip> clip;  // once made
    };
    Entry* find(std::string_view name) const;

    mutable std::mutex m_lock;
    mutable std::vector<Entry> m_entries;
    std::vector<std::string> m_music;
};

}  // namespace hv
