#pragma once
// The gameplay scene's interface: the driving canvas (Canvas1: fuel gauge,
// time-trial clock, camera switch, pause, horn, engine, music player,
// weather presets, minimap frame, goal arrow), the briefing (Canvas2) and
// free-mode tutorial canvases, the cut-scene's skip button, the fifteen
// instruction panels, the result and offer panels, and the flash group of
// the camera shake. Every button is named after the GameManager operation
// it calls.
struct BuildContext;

class HudBuilder {
public:
    // The root canvas of the result, pause and day/night panels.
    static constexpr int kResultPanelsOrder = 10;
    static void build(BuildContext& b);
};
