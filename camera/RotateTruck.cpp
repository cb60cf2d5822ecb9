/*
 * Adds a fixed yaw step per update, not scaled by frame time.
 */
#include "camera/RotateTruck.h"

#include "platform/core/Transform.h"

void RotateTruck::update() { transform().rotate({0, kStepDegrees, 0}); }
