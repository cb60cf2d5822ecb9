#pragma once
// The layout checks of the interface as it stands: what a player can reach,
// whether it overlaps or leaves the screen, texts that overflow their boxes
// (measured with the game's font at the display's scale), anything in the
// banner's strip, corner views and the notice over controls, controls the
// arrow keys cannot reach, and ad screens that do not fit. One line per
// problem, naming the objects by path.
#include <string>
#include <vector>

namespace hv {
class Scene;
}

namespace layoutcheck {

std::vector<std::string> check(const hv::Scene& scene);

}  // namespace layoutcheck
