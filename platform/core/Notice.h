#pragma once
// A short message for the player about something that was refused or that
// happened out of sight ("Not enough coins", "Link copied"), shown for
// kSeconds of real time over whatever is on screen, where it covers no
// control (the windowed backend draws it). One at a time: a new notice
// replaces the one showing. Each is also an information line in the log,
// "notice: TEXT", which is how headless runs and scripts see it. The state
// belongs to the running engine; main thread only.
#include <optional>
#include <string>

namespace hv {

class Notice {
public:
    static constexpr float kSeconds = 2.2f;

    // Shows `text` for `seconds` of real time (a longer message may ask for
    // longer).
    static void post(std::string text, float seconds = kSeconds);
    // The notice on show now, if any.
    static std::optional<std::string> current();
    // 0..1 through its time on screen (for fading in and out); 1 when none.
    static float progress();
    static void clear();
};

}  // namespace hv
