#pragma once
// Editor-time level picker left in the scene; nothing reads its numbers.
#include "platform/core/Component.h"

class ObjectBuilderScript : public hv::ComponentOf<ObjectBuilderScript> {
public:
    static constexpr const char* kTypeName = "ObjectBuilderScript";

    int selectLevel = 1;
    int selectParkingLevel = 1;

    void reflect(hv::Reflector& r) override {
        r.field("selectLevel", selectLevel);
        r.field("selectParkingLevel", selectParkingLevel);
    }
};
