#pragma once
// The cameras of the gameplay scene and the screen effects around them:
//   vehiclecamera  the vehicle package's chase camera; the same object
//                  carries the orbit (`rotate`, disabled) that the outcome
//                  components switch to;
//     ss           its child that holds the Camera and the shake (disabled),
//                  so the shake jitters the view without fighting the orbit;
//   cutscne        the opening cut-scene: a camera circling the start area;
//   MinimapObj     the minimap;
//   sceneFadeInOut the screen fade overlay (starting colour from the scene
//                  config, hidden until a failure darkens the screen);
//   FPSDisplay     the frame-time readout.
struct BuildContext;

class CameraRig {
public:
    static void build(BuildContext& b);
};
