#pragma once
// A sky as the backend paints it behind everything: a vertical gradient from
// the zenith through the horizon to the ground, a sun disc, and the colour
// distant things fade into. Skies are shared scene content; the scene shows
// the one RenderSettings holds.
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace hv {

struct Sky {
    std::string name;
    Color top{0.32f, 0.55f, 0.86f, 1};
    Color horizon{0.75f, 0.85f, 0.95f, 1};
    Color bottom{0.45f, 0.45f, 0.42f, 1};
    Color sun{1, 0.95f, 0.85f, 1};
    float sunSize = 0.04f;  // angular radius of the disc, radians; 0 hides it
    Color fog{0.7f, 0.78f, 0.85f, 1};
    // Stars drawn over the top colour (night skies), 0..1.
    float stars = 0;
    // How much of the sky the clouds cover (0 clear .. 1 overcast), their
    // lit colour and their shade underneath.
    float clouds = 0.35f;
    Color cloudLight{1, 1, 1, 1};
    Color cloudShade{0.72f, 0.76f, 0.84f, 1};
    // The light of a sky without a sun, from moonDirection(): moonlight at
    // night, the glow of an overcast day (black: none). A starry sky also
    // shows the moon's disc there.
    Color moon{0, 0, 0, 1};
    static Vec3 moonDirection() { return Vec3{-0.35f, 0.72f, 0.6f}.normalized(); }
    // Exponential-squared density of the haze per metre, when the scene
    // has no fog of its own; 0 takes a clear day's.
    float haze = 0;

    static std::shared_ptr<Sky> make(std::string name, Color top, Color horizon, Color bottom) {
        auto s = std::make_shared<Sky>();
        s->name = std::move(name);
        s->top = top;
        s->horizon = horizon;
        s->bottom = bottom;
        return s;
    }
};

}  // namespace hv
