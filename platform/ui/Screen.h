#pragma once
// The display's size in pixels. The windowed backend writes it when the
// window opens or is resized; headless runs keep the canvas reference size.
// The state belongs to the running engine: a new engine starts at the default.
namespace hv {

class Screen {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    static int width();
    static int height();
    // Sizes below 1 pixel are refused (kept as they were) with a log line.
    static void setSize(int width, int height);
};

}  // namespace hv
