#pragma once
// The sounds of the opening cut-scene, played by the operations the scene
// binds to its moments: the doors (`audi1`) and the engine start (`audi3`).
#include "platform/core/Component.h"

namespace hv {
class AudioSource;
}

class cutsc : public hv::ComponentOf<cutsc> {
public:
    static constexpr const char* kTypeName = "cutsc";

    hv::AudioSource* audi1 = nullptr;  // door sound
    hv::AudioSource* audi3 = nullptr;  // engine start

    void opendoor();
    void closedoor();
    void startsound();
    void reflect(hv::Reflector& r) override;
};
