#pragma once
// The level content of the gameplay scene, from assets/levels/: the fifteen
// career and time-trial roots level[0..14] with their spawn points, markers
// and countdowns, and the twelve parking roots parking_levels[0..11] with
// their spawn points. Every root exists (and is inactive) from the start, so
// that any stored level number sets up a run; each has a LevelInfo with its
// route and goal.
struct BuildContext;

class LevelBuilder {
public:
    static void build(BuildContext& b);
};
