#pragma once
// The roads of a world as centre lines, and where they meet. Roads are
// added as polylines; finish() joins those that run on from one another,
// smooths every line through its points (a Catmull-Rom spline, so corners
// become bends), finds the junctions (a road ending on another, two roads
// crossing, three or more ends at one point) and cuts the roads back
// around each junction, so that the pieces and the junction patches
// between them cover the ground once, without overlaps. Roads lie at the
// height the level's routes drive at (y = 0).
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace scenery {

enum class RoadStyle { Country, Town, Yard, Dirt };
RoadStyle roadStyleNamed(const std::string& name);

struct RoadLine {
    std::vector<hv::Vec3> points;  // centre, every few metres
    std::vector<float> along;      // metres from the first point, one per point
    float width = 9;
    RoadStyle style = RoadStyle::Country;
    bool bridge = false;  // a piece carried over water
    float lift = 0;       // metres over the usual surface height (a lane laid beside a road)

    float length() const { return along.empty() ? 0 : along.back(); }
    hv::Vec3 at(float s) const;       // the centre `s` metres along (clamped)
    hv::Vec3 heading(float s) const;  // the level direction of travel there
    // Metres along to the point of the line nearest `p`, and how far that is.
    float nearest(hv::Vec3 p, float* distance = nullptr) const;
    // The points from s0 to s1 metres along, both ends included.
    std::vector<hv::Vec3> stretch(float s0, float s1) const;
};

struct Junction {
    hv::Vec3 centre;
    float radius = 0;  // the roads are cut back this far from the centre
    // The patch's outline, clockwise seen from above, at y = 0.
    std::vector<hv::Vec3> outline;
};

class RoadNetwork {
public:
    static constexpr float kSpacing = 3;    // metres between smoothed points
    static constexpr float kStraight = 15;  // metres of a straight between the points the curve keeps to

    // A road that meets another only side by side (a lane beside it)
    // makes no junction with it; `lift` raises it over the other's verge.
    void add(std::vector<hv::Vec3> points, float width, RoadStyle style, float lift = 0);
    void finish();
    // After finish(): the stretch from s0 to s1 metres along lines()[line]
    // crosses water; its piece becomes a bridge of its own.
    void markBridge(std::size_t line, float s0, float s1);

    // Whole smoothed lines (for distances), and the pieces left between
    // junctions (for the meshes).
    const std::vector<RoadLine>& lines() const { return m_lines; }
    const std::vector<RoadLine>& pieces() const { return m_pieces; }
    const std::vector<Junction>& junctions() const { return m_junctions; }

    // How far `p` lies outside the nearest road's edge (below 0 on it), and
    // that road (nullptr when there are none).
    float edgeDistance(hv::Vec3 p, const RoadLine** road = nullptr) const;

private:
    struct Raw {
        std::vector<hv::Vec3> points;
        float width;
        RoadStyle style;
        float lift;
    };
    void chain();
    void findJunctions();
    void cut();
    struct Span {
        std::size_t line;
        float s0, s1;
    };
    std::vector<Span> m_bridges;

    std::vector<Raw> m_raw;
    std::vector<RoadLine> m_lines, m_pieces;
    std::vector<Junction> m_junctions;
};

}  // namespace scenery
