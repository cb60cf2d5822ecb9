#pragma once
// The display: its size in pixels, and the player's display settings. The
// windowed backend writes the size when the window opens or is resized and
// applies the settings; headless runs keep the reference size unless told
// otherwise (--size). The size belongs to the running engine: a new engine
// starts at the default.
//
// The settings live in the store (Prefs) under the engine's own keys, so
// that they hold from one session to the next: "display.fullscreen" (1 for
// fullscreen) and "display.frameRate" (frames per second the windowed game
// is held to: 60, the default, 120, 144, or 0 for no limit).
namespace hv {

class Screen {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
    static constexpr const char* kFullscreenKey = "display.fullscreen";
    static constexpr const char* kFrameRateKey = "display.frameRate";
    static constexpr int kFrameRates[] = {60, 120, 144, 0};

    static int width();
    static int height();
    // Sizes below 1 pixel are refused (kept as they were) with a log line.
    static void setSize(int width, int height);

    static bool fullscreen();
    static void setFullscreen(bool on);
    // One of kFrameRates; anything else stored reads as 60.
    static int frameRate();
    // Values outside kFrameRates are refused with a log line.
    static void setFrameRate(int framesPerSecond);
    // The next of kFrameRates after the current one (wrapping), stored.
    static int cycleFrameRate();
};

}  // namespace hv
