/*
 * Plays sounds through operations registered by name; both door operations share one source, and
 * an unset source is skipped without a warning.
 */
#include "world/cutsc.h"

#include "platform/audio/AudioSource.h"

void cutsc::opendoor() {
    if (audi1) audi1->play();
}

void cutsc::closedoor() {
    if (audi1) audi1->play();
}

void cutsc::startsound() {
    if (audi3) audi3->play();
}

void cutsc::reflect(hv::Reflector& r) {
    auto op = r.ops(*this);
    op("opendoor", &cutsc::opendoor);
    op("closedoor", &cutsc::closedoor);
    op("startsound", &cutsc::startsound);
}
