/*
 * Counts the remaining time down frame by frame, shows it, and ends the run through the calls
 * inherited from RunEnder. While time is left, update() counts and returns early. The frame that
 * crosses zero still takes that path; the ending starts on the next one and repeats each frame,
 * reporting when the fade is dark enough and `once` is still false.
 */
#include "play/Timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "camera/SceneFadeInOut.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "play/SceneRefs.h"

// The comparison is negated so that NaN, which fails it, also takes the capped path. The inner
// call passes 99, below the limit of 100, so it recurses just once.
std::string Timer::clock(float minutes, float seconds) {
    // A time past what two digits of minutes hold shows as the most they
    // do; converting such a float to int would be undefined.
    if (!(minutes < kMostMinutesShown + 1)) return clock(kMostMinutesShown, 59);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", int(std::max(minutes, 0.f)),
                  int(std::clamp(seconds, 0.f, 59.f)));
    return buf;
}

void Timer::start() {
    once = false;
    audio = gameObject().getComponent<hv::AudioSource>();
}

void Timer::update() {
    if (timeLeft > 0) {
        timeLeft -= hv::Time::deltaTime();
        // The last step can carry timeLeft below zero, and the clamp keeps the display at 00:00.
        // With 125.5 s left, min is 2 and sec is 5.
        float t = std::max(timeLeft, 0.f);
        min = std::floor(t / 60);
        sec = std::floor(t - min * 60);
        if (txt) txt->setText(clock(min, sec));
        if (timeLeft < kWarningBelow) refs::setEnabled(audio, true);
        return;
    }

    refs::setEnabled(audio, false);
    timeLeft = 0;
    if (txt) txt->setText("00:00");
    hideDisplay();
    if (once) return;
    if (darkEnough(kThreshold)) report();
    if (!sceneFadeInOut) return;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", sceneFadeInOut->alpha());
    hv::Log::info(std::string("Scene Fade Out:") + buf);
}

void Timer::reflect(hv::Reflector& r) {
    r.field("timeLeft", timeLeft);
    r.field("min", min);
    r.field("sec", sec);
    r.field("once", once);
    r.field("warning",
            [this] { return hv::FieldValue{audio && audio->isActiveAndEnabled() && audio->isPlaying()}; });
    r.field("text", [this] { return hv::FieldValue{txt ? txt->text() : std::string()}; });
}
