#pragma once
// Removes its own object `deleteTime` seconds of game time after its first
// frame (spent effects, knocked-over props).
#include "platform/core/Component.h"

class cleanUp : public hv::ComponentOf<cleanUp> {
public:
    static constexpr const char* kTypeName = "cleanUp";

    float deleteTime = 4;

    void start() override;
    void reflect(hv::Reflector& r) override { r.field("deleteTime", deleteTime); }
};
