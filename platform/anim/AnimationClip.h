#pragma once
// A named stretch of animation time: how long it lasts and whether it
// starts over at its end. Shared between players.
#include <memory>
#include <string>

namespace hv {

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;

    static std::shared_ptr<AnimationClip> make(std::string name, float length, bool loop = false) {
        auto c = std::make_shared<AnimationClip>();
        c->name = std::move(name);
        c->length = length > 0 ? length : 0.f;
        c->loop = loop;
        return c;
    }
};

}  // namespace hv
