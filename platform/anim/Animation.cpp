/*
 * Keeps clips by name and runs a clock over the current one. The play calls end in beginClip(),
 * and lateUpdate() then advances m_time until stop() or the end of a clip that does not loop.
 */
#include "platform/anim/Animation.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace hv {

Animation::Animation(std::shared_ptr<AnimationClip> defaultClip, bool playAutomatically)
    : m_playAutomatically(playAutomatically) {
    setClip(std::move(defaultClip));
}

// Names stay unique: a clip with a known name replaces the old one, while a clip already playing
// runs on through m_current.
void Animation::addClip(std::shared_ptr<AnimationClip> clip) {
    if (!clip) return;
    for (auto& c : m_clips)
        if (c->name == clip->name) {
            // Compared before `c` is overwritten, while it still points to the old clip.
            if (m_default == c) m_default = clip;
            c = std::move(clip);
            return;
        }
    m_clips.push_back(std::move(clip));
}

std::shared_ptr<AnimationClip> Animation::getClip(std::string_view name) const {
    for (auto& c : m_clips)
        if (c->name == name) return c;
    return nullptr;
}

// Null clears the default but leaves the list alone.
void Animation::setClip(std::shared_ptr<AnimationClip> clip) {
    addClip(clip);
    m_default = std::move(clip);
}

bool Animation::play() {
    if (!m_default) return false;
    beginClip(m_default);
    return true;
}

bool Animation::play(std::string_view name) {
    auto clip = getClip(name);
    if (!clip) {
        // Only an awake component is surely attached to an object with a path.
        std::string where = "a player";
        if (isAwake()) where = Log::quoted(gameObject().path());
        Log::warning("Animation.play: " + where + " has no clip named " + Log::quoted(std::string(name)));
        return false;
    }
    beginClip(std::move(clip));
    return true;
}

// Starts from 0 even if the same clip is already playing.
void Animation::beginClip(std::shared_ptr<AnimationClip> clip) {
    m_current = std::move(clip);
    m_playing = true;
    m_time = 0;
    m_startFrame = Time::frameCount();
}

void Animation::stop() {
    m_playing = false;
    m_time = 0;
}

bool Animation::isPlaying(std::string_view name) const {
    return m_playing && m_current && m_current->name == name;
}

float Animation::normalizedTime() const {
    // Avoids dividing by a zero length.
    if (!m_current || m_current->length <= 0) return 0;
    return m_time / m_current->length;
}

void Animation::setSpeed(float s) {
    // NaN leaves the speed unchanged; negative values become 0, so time never runs backwards.
    if (!std::isnan(s)) m_speed = s > 0 ? s : 0.f;
}

void Animation::onEnable() {
    if (m_playAutomatically) play();
}

void Animation::lateUpdate() {
    // The starting frame is skipped, so a clip stays at time 0 for that frame.
    if (!m_playing || !m_current || m_startFrame == Time::frameCount()) return;
    const float length = m_current->length;
    m_time += Time::deltaTime() * m_speed;
    if (m_time < length) return;
    if (m_current->loop && length > 0) {
        // Keeps the overshoot: length 2 and time 2.2 continue at 0.2.
        m_time = std::fmod(m_time, length);
    } else {
        // Rests exactly on the end, so normalizedTime() gives 1. A looping clip of zero length
        // also stops here, as fmod by 0 would give NaN.
        m_time = length;
        m_playing = false;
    }
}

void Animation::reflect(Reflector& r) {
    r.field("isPlaying", m_playing);
    r.field("time", m_time);
    r.field("clip", [this] { return FieldValue{m_current ? m_current->name : std::string()}; });
    r.op("play", [this] { play(); });
    r.opText("playClip", [this](const std::string& n) { play(n); });
    r.op("stop", [this] { stop(); });
}

}  // namespace hv
