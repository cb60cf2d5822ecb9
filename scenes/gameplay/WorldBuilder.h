#pragma once
// The environments of the gameplay scene: the open world of career, time
// trial and free mode (Env) and the parking yard (parkingEnv), each with its
// ground, roads, scenery and night lamps; the six skies and the parking sky;
// the sun; rain and snow; and the three music tracks.
struct BuildContext;

class WorldBuilder {
public:
    static void build(BuildContext& b);
};
