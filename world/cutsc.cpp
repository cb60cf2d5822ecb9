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
    r.op("opendoor", [this] { opendoor(); });
    r.op("closedoor", [this] { closedoor(); });
    r.op("startsound", [this] { startsound(); });
}
