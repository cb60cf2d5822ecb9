#pragma once
// The time-trial countdown of one level. Switched on with the clock display
// when driving starts; counts down in game time (standing still while the
// game is paused), shows "mm:ss", enables its warning sound below 10 seconds
// and, when the time is up, darkens the screen and fails the run once the
// fade overlay's alpha reaches 0.48.
#include <string>

#include "play/RunEnder.h"

namespace hv {
class AudioSource;
class Text;
}  // namespace hv

class Timer : public hv::ComponentOf<Timer, RunEnder> {
public:
    static constexpr const char* kTypeName = "Timer";
    static constexpr float kThreshold = 0.48f;
    static constexpr float kWarningBelow = 10;

    Timer() : ComponentOf(RunEnd::TimeUp) {}

    float timeLeft = 300;  // seconds
    float min = 0;         // whole minutes left, as last shown
    float sec = 0;         // whole seconds within the minute, as last shown
    hv::Text* txt = nullptr;
    hv::AudioSource* audio = nullptr;  // the warning, on this object

    void start() override;
    void update() override;
    void reflect(hv::Reflector& r) override;

    // "{0:00}:{1:00}" of whole minutes and seconds; from 100 minutes on (or
    // for a time that is not a number) it shows "99:59".
    static std::string clock(float minutes, float seconds);
    static constexpr float kMostMinutesShown = 99;
};
