#pragma once
// A move tween: carries its object's world position from a start to an end
// value over `duration` seconds of game time, after `delay`, shaped by an
// easing curve (ease-in-out quad by default). It is kept when it completes,
// so it can be given a new end value and restarted:
//
//   auto& tween = MoveTween::to(follower, target.position(), 2.f);
//   ...
//   tween.changeEndValue(target.position());  // start from where it is now
//   tween.restart();                          // from the start, delay included
//
// Time scale 0 holds it where it is.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutCubic, OutCubic };

float evaluateEase(Ease ease, float t);  // t in 0..1 -> 0..1

class MoveTween : public ComponentOf<MoveTween> {
public:
    static constexpr const char* kTypeName = "MoveTween";

    // Adds a tween to `object` (or reuses the one it has) and plays it from
    // the object's position to `end`.
    static MoveTween& to(GameObject& object, Vec3 end, float duration, float delay = 0);

    Ease ease = Ease::InOutQuad;
    // Removes the component when it completes; off by default.
    bool autoKill = false;

    void play(Vec3 end, float duration, float delay = 0);
    // A new end value; the start becomes the object's current position
    // unless snapStartValue is false. Progress is kept: restart() to glide
    // the whole duration again.
    void changeEndValue(Vec3 end, bool snapStartValue = true);
    // Back to the start value at once, then playing; includeDelay waits the
    // delay again before moving.
    void restart(bool includeDelay = true);
    void pause() { m_playing = false; }
    void resume() { m_playing = !isComplete(); }
    void setDelay(float seconds) { m_delay = seconds < 0 ? 0 : seconds; }

    Vec3 startValue() const { return m_start; }
    Vec3 endValue() const { return m_end; }
    float duration() const { return m_duration; }
    float delay() const { return m_delay; }
    float elapsed() const { return float(m_elapsed); }  // below 0 while the delay runs
    bool isPlaying() const { return m_playing; }
    bool isComplete() const { return m_complete; }

    void reflect(Reflector& r) override;
    void update() override;

private:
    void apply(float t);

    Vec3 m_start, m_end;
    float m_duration = 1.f;
    float m_delay = 0.f;
    double m_elapsed = 0;  // double: a long run of frame times adds up exactly enough
    bool m_playing = false;
    bool m_complete = false;
};

}  // namespace hv
