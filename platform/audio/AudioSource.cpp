/*
 * Runs the playback state of one source and turns it into voices for a mix. Starting a clip or a
 * one-shot records the frame and a fresh serial; lateUpdate then moves the positions on by
 * unscaled time times pitch and drops what has ended, and collectVoices reads the result without
 * changing it. The two therefore share m_time, the one-shot list and the velocity measured in
 * lateUpdate. A paused listener freezes the positions and silences the voices, but the playback
 * state is kept for later.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace hv {

AudioSource::AudioSource(std::shared_ptr<AudioClip> clip, bool loop, bool playOnAwake)
    : m_clip(std::move(clip)), m_loop(loop), m_playOnAwake(playOnAwake) {}

// A spawned copy takes the settings, not the playback.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf(other),
      m_clip(other.m_clip),
      m_mute(other.m_mute),
      m_volume(other.m_volume),
      m_loop(other.m_loop),
      m_playOnAwake(other.m_playOnAwake),
      m_pitch(other.m_pitch),
      m_bus(other.m_bus),
      m_spatial(other.m_spatial),
      m_minDistance(other.m_minDistance),
      m_maxDistance(other.m_maxDistance) {}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == m_clip) return;
    m_clip = std::move(clip);
    // One-shots hold their own clips, so they play on through a change of the main clip.
    m_playing = m_paused = false;
    m_time = 0;
}

bool AudioSource::canPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    // Only an awake component is surely attached to an object with a path.
    std::string where = "a source not yet active";
    if (isAwake()) where = Log::quoted(gameObject().path());
    Log::warning(std::string("AudioSource.") + what + ": " + where +
                 " is disabled or inactive; enable it before playing");
    return false;
}

void AudioSource::play() {
    if (!m_clip || !canPlay("play")) return;
    m_playing = true;
    m_paused = false;
    m_time = 0;
    m_startFrame = Time::frameCount();
    // One counter serves the clip and the one-shots, so no two playbacks of this source share a
    // serial, and a restart is told apart from the sound it replaces.
    m_playSerial = ++m_lastSerial;
}

void AudioSource::stop() {
    m_playing = m_paused = false;
    m_time = 0;
    m_oneShots.clear();
}

void AudioSource::pause() {
    if (m_playing) m_paused = true;
}

void AudioSource::unPause() {
    if (!m_paused) return;
    m_paused = false;
    // Resuming counts as a start: lateUpdate skips this frame, so time that passed before the call
    // is not played.
    m_startFrame = Time::frameCount();
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip || !canPlay("playOneShot")) return;
    if (std::isnan(volumeScale)) volumeScale = 1;
    m_oneShots.push_back(
        {std::move(clip), 0, std::max(0.f, volumeScale), Time::frameCount(), ++m_lastSerial});
}

void AudioSource::setVolume(float v) {
    if (!std::isnan(v)) m_volume = clamp01(v);
}

void AudioSource::setPitch(float p) {
    if (!std::isnan(p)) m_pitch = std::clamp(p, 0.f, kMaxPitch);
}

void AudioSource::setDistances(float minDistance, float maxDistance) {
    // Written as negated comparisons so that a NaN in either argument is refused too; a bad pair
    // leaves both old distances in place.
    if (!(minDistance > 0) || !(maxDistance > minDistance)) return;
    m_minDistance = minDistance;
    m_maxDistance = maxDistance;
}

void AudioSource::setTime(double seconds) {
    if (std::isnan(seconds)) return;
    double length = m_clip ? m_clip->length() : 0;
    m_time = std::clamp(seconds, 0.0, length);
}

float AudioSource::effectiveVolume() const { return m_mute ? 0.f : m_volume * AudioListener::volume(); }

void AudioSource::onEnable() {
    // Movement made while disabled must not count as speed, so the first lateUpdate after this
    // reports zero velocity.
    m_tracked = false;
    if (m_playOnAwake && m_clip) play();
}

void AudioSource::lateUpdate() {
    if (m_spatial) {
        // Teleports and spawns would read as absurd speeds: the Doppler
        // shift is bounded where it is applied.
        Vec3 at = gameObject().transform().position();
        float dt = Time::unscaledDeltaTime();
        m_velocity = m_tracked && dt > 0 ? (at - m_lastPosition) * (1.f / dt) : Vec3{};
        m_lastPosition = at;
        m_tracked = true;
    }
    // Comes after the velocity step, so the last position stays current during a pause and no jump
    // is measured when it ends.
    if (AudioListener::paused()) return;
    const double step = double(Time::unscaledDeltaTime()) * m_pitch;
    const std::uint64_t frame = Time::frameCount();
    if (isPlaying() && m_startFrame != frame && m_clip) {
        double length = m_clip->length();
        m_time += step;
        if (m_time >= length) {
            if (m_loop && length > 0) {
                // Keeps the overshoot: with a 2 s clip at 1.9 s and a step of 0.25 s, 2.15 wraps
                // to 0.15, where a reset to 0 would lose time on each round.
                m_time = std::fmod(m_time, length);
            } else {
                m_playing = false;
                m_time = 0;
            }
        }
    }
    // One-shots ignore pause() on the clip and follow the source's current pitch, even if it
    // changed after they started.
    for (auto& shot : m_oneShots)
        if (shot.startFrame != frame) shot.time += step;
    std::erase_if(m_oneShots, [](const OneShot& s) { return s.time >= s.clip->length(); });
}

void AudioSource::collectVoices(std::vector<AudioVoice>& out) const {
    if (AudioListener::paused()) return;
    const float gain = effectiveVolume();
    AudioVoice v;
    v.source = this;
    v.pitch = m_pitch;
    v.bus = m_bus;
    v.spatial = m_spatial;
    if (m_spatial) {
        v.worldPosition = gameObject().transform().position();
        v.velocity = m_velocity;
        v.minDistance = m_minDistance;
        v.maxDistance = m_maxDistance;
    }
    if (isPlaying() && m_clip) {
        v.serial = m_playSerial;
        v.clip = m_clip;
        v.position = m_time;
        v.gain = gain;
        v.loop = m_loop;
        out.push_back(v);
    }
    // The same voice is reused for the one-shots, which never loop even when the clip does.
    v.loop = false;
    for (auto& shot : m_oneShots) {
        v.serial = shot.serial;
        v.clip = shot.clip;
        v.position = shot.time;
        v.gain = gain * shot.volumeScale;
        out.push_back(v);
    }
}

void AudioSource::reflect(Reflector& r) {
    r.field("isPlaying", [this] { return FieldValue{isPlaying()}; });
    r.field("mute", m_mute);
    r.field("volume", m_volume);
    r.field("loop", m_loop);
    r.field("pitch", m_pitch);
    r.field("spatial", m_spatial);
    r.field("time", [this] { return FieldValue{float(m_time)}; });
    r.field("clip", [this] { return FieldValue{m_clip ? m_clip->name() : std::string()}; });
    auto op = r.ops(*this);
    op("play", &AudioSource::play);
    op("stop", &AudioSource::stop);
    op("pause", &AudioSource::pause);
}

}  // namespace hv
