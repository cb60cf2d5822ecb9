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
    // Music tracks are "music1", "music2", ... in player order.

    static const ClipLibrary& builtin();

    void add(std::shared_ptr<AudioClip> clip);
    // nullptr, with a warning line, for a name the library does not hold.
    std::shared_ptr<AudioClip> get(std::string_view name) const;
    bool has(std::string_view name) const;
    // The music tracks in player order.
    const std::vector<std::shared_ptr<AudioClip>>& music() const { return m_music; }
    std::vector<std::string> names() const;

private:
    std::vector<std::shared_ptr<AudioClip>> m_clips;
    std::vector<std::shared_ptr<AudioClip>> m_music;
};

}  // namespace hv
