/*
 * Schedules the removal once, in start, using the deleteTime set by then.
 */
#include "camera/cleanUp.h"

#include "platform/core/Scene.h"

void cleanUp::start() { scene().destroy(&gameObject(), deleteTime); }
