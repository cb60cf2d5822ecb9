#pragma once
// A sound source on a scene object: one clip that plays, loops, pauses and
// stops, plus fire-and-forget one-shots.
//
// Playback runs in real time, as a sound device does: the position advances
// by the frame's unscaled time x pitch, in the source's after-frame step, so
// audio goes on while game time is stopped (pause menus use
// AudioListener::setPaused to hold it). A source started during a frame
// starts advancing on the next frame, so a clip of length L started in frame
// N has played L seconds of frame time when it ends. A clip that reaches its
// end stops (position back to 0) unless it loops.
//
// Sources play only while enabled on an active object: play() on a disabled
// or inactive source is refused with a warning line, and disabling the
// component or deactivating its object stops it. With playOnAwake set, the
// source starts its clip each time it becomes enabled (a looping warning
// sound plays exactly while its source is enabled).
#include <memory>
#include <vector>

#include "platform/audio/AudioVoice.h"
#include "platform/core/Component.h"

namespace hv {

class AudioClip;

class AudioSource : public ComponentOf<AudioSource> {
public:
    static constexpr const char* kTypeName = "AudioSource";
    static constexpr float kMaxPitch = 3;

    AudioSource() = default;
    explicit AudioSource(std::shared_ptr<AudioClip> clip, bool loop = false, bool playOnAwake = false);
    AudioSource(const AudioSource& other);

    const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
    // A different clip stops the current one and rewinds.
    void setClip(std::shared_ptr<AudioClip> clip);

    // Starts the clip from the beginning (also when already playing, or
    // paused). No clip: nothing happens.
    void play();
    // Stops the clip and every one-shot, and rewinds.
    void stop();
    // Holds the clip where it is; play() restarts, unPause() continues.
    void pause();
    void unPause();
    // The clip is playing (not paused, not stopped). One-shots do not count.
    bool isPlaying() const { return m_playing && !m_paused; }
    bool isPaused() const { return m_playing && m_paused; }

    // Plays `clip` once on top of whatever plays, at volume x volumeScale.
    void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    std::size_t oneShotCount() const { return m_oneShots.size(); }

    bool mute() const { return m_mute; }
    void setMute(bool on) { m_mute = on; }
    // Clamped to 0..1; a non-number leaves it unchanged.
    float volume() const { return m_volume; }
    void setVolume(float v);
    bool loop() const { return m_loop; }
    void setLoop(bool on) { m_loop = on; }
    bool playOnAwake() const { return m_playOnAwake; }
    void setPlayOnAwake(bool on) { m_playOnAwake = on; }
    // Playback rate, clamped to 0..kMaxPitch (no backwards playback).
    float pitch() const { return m_pitch; }
    void setPitch(float p);
    // The mix bus the source plays on (effects unless set).
    AudioBus bus() const { return m_bus; }
    void setBus(AudioBus b) { m_bus = b; }
    // A spatial source is heard from its object's position relative to the
    // listener (the camera in view): full up to minDistance, fading to
    // silence at maxDistance (metres), panned left or right, and raised in
    // pitch while it and the listener close in (Doppler). Off: heard the
    // same everywhere, as music and the interface are.
    bool spatial() const { return m_spatial; }
    void setSpatial(bool on) { m_spatial = on; }
    float minDistance() const { return m_minDistance; }
    float maxDistance() const { return m_maxDistance; }
    // Kept positive, max above min.
    void setDistances(float minDistance, float maxDistance);
    // World velocity, m/s, from the object's movement over the last frame.
    Vec3 velocity() const { return m_velocity; }
    // Seconds into the clip, clamped to its length.
    double time() const { return m_time; }
    void setTime(double seconds);

    // The gain a backend applies: 0 when muted, else volume x listener volume.
    float effectiveVolume() const;
    // Appends what this source makes heard now (nothing while the listener
    // is paused).
    void collectVoices(std::vector<AudioVoice>& out) const;

    void onEnable() override;
    void onDisable() override { stop(); }
    void lateUpdate() override;
    void reflect(Reflector& r) override;

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        double time = 0;
        float volumeScale = 1;
        std::uint64_t startFrame = 0;
        std::uint64_t serial = 0;
    };
    bool canPlay(const char* what) const;

    std::shared_ptr<AudioClip> m_clip;
    bool m_playing = false;
    bool m_paused = false;
    double m_time = 0;
    std::uint64_t m_startFrame = 0;
    std::uint64_t m_playSerial = 0;  // of the current playback of the clip
    std::uint64_t m_lastSerial = 0;  // the last serial handed out
    std::vector<OneShot> m_oneShots;
    bool m_mute = false;
    float m_volume = 1;
    bool m_loop = false;
    bool m_playOnAwake = false;
    float m_pitch = 1;
    AudioBus m_bus = AudioBus::Effects;
    bool m_spatial = false;
    float m_minDistance = 5, m_maxDistance = 250;
    Vec3 m_velocity, m_lastPosition;
    bool m_tracked = false;  // m_lastPosition holds last frame's position
};

}  // namespace hv
