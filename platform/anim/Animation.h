#pragma once
// An animation player: holds clips by name and plays one at a time, in game
// time (it stands still while the time scale is 0) at `speed`. A clip that is
// not looping plays to its end and stops there, keeping its last pose
// (time() == length); a looping clip wraps. A clip started during a frame
// starts advancing on the next frame. With playAutomatically set, the
// default clip starts each time the component becomes enabled. Only while
// enabled on an active object does time move; disabling pauses it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

namespace hv {

class Animation : public ComponentOf<Animation> {
public:
    static constexpr const char* kTypeName = "Animation";

    Animation() = default;
    explicit Animation(std::shared_ptr<AnimationClip> defaultClip, bool playAutomatically = false);

    // Adds a clip, or replaces the one of the same name.
    void addClip(std::shared_ptr<AnimationClip> clip);
    std::shared_ptr<AnimationClip> getClip(std::string_view name) const;
    std::size_t clipCount() const { return m_clips.size(); }
    // The default clip; setting one also adds it.
    const std::shared_ptr<AnimationClip>& clip() const { return m_default; }
    void setClip(std::shared_ptr<AnimationClip> clip);

    // Plays the default clip from its start; false when there is none.
    bool play();
    // Plays the named clip from its start; false, with a warning line, when
    // the player has no clip of that name.
    bool play(std::string_view name);
    void stop();
    bool isPlaying() const { return m_playing; }
    bool isPlaying(std::string_view name) const;
    // The clip playing or last played; nullptr before the first play.
    const std::shared_ptr<AnimationClip>& currentClip() const { return m_current; }
    float time() const { return m_time; }
    // time / length, 0 for a clip of no length.
    float normalizedTime() const;
    float speed() const { return m_speed; }
    // At least 0; a non-number is ignored.
    void setSpeed(float s);
    bool playAutomatically() const { return m_playAutomatically; }
    void setPlayAutomatically(bool on) { m_playAutomatically = on; }

    void onEnable() override;
    void lateUpdate() override;
    void reflect(Reflector& r) override;

private:
    void beginClip(std::shared_ptr<AnimationClip> clip);  // from its start

    std::vector<std::shared_ptr<AnimationClip>> m_clips;
    std::shared_ptr<AnimationClip> m_default;
    std::shared_ptr<AnimationClip> m_current;
    bool m_playing = false;
    float m_time = 0;
    float m_speed = 1;
    bool m_playAutomatically = false;
    std::uint64_t m_startFrame = 0;
};

}  // namespace hv
