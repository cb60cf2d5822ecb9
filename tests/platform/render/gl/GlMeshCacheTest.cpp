// How the GL backend splits a big mesh into pieces it can leave out of a
// view: every triangle kept once, with its winding, and inside the bounds
// of the piece that holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/render/gl/GlMeshCache.h"

namespace hv {
namespace {

// A strip of ground `length` metres long along x, of quads one metre on a side.
Mesh strip(int length, int width = 4) {
    std::vector<Vec3> p;
    std::vector<std::uint32_t> idx;
    for (int z = 0; z <= width; ++z)
        for (int x = 0; x <= length; ++x) p.push_back({float(x), 0, float(z)});
    auto at = [&](int x, int z) { return std::uint32_t(z * (length + 1) + x); };
    for (int z = 0; z < width; ++z)
        for (int x = 0; x < length; ++x) {
            idx.insert(idx.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
            idx.insert(idx.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
        }
    Mesh m("strip");
    std::vector<Vec3> n(p.size(), Vec3::up());
    EXPECT_TRUE(m.set(p, n, {}, idx));
    return m;
}

using Triangle = std::array<std::uint32_t, 3>;

std::vector<Triangle> triangles(const std::vector<std::uint32_t>& idx, std::size_t first, std::size_t count) {
    std::vector<Triangle> out;
    for (std::size_t i = first; i < first + count; i += 3) out.push_back({idx[i], idx[i + 1], idx[i + 2]});
    return out;
}

TEST(GlMeshCache, ALongMeshSplitsIntoPiecesThatHoldEachTriangleOnceInsideTheirBounds) {
    Mesh m = strip(400);
    std::vector<std::uint32_t> out;
    auto pieces = GlMeshCache::splitIntoPieces(m, out);
    ASSERT_GE(pieces.size(), std::size_t(400 / GlMeshCache::kPieceMetres));
    ASSERT_EQ(out.size(), m.indices().size());
    int next = 0;
    for (const auto& piece : pieces) {
        EXPECT_EQ(piece.firstIndex, next) << "pieces follow one another";
        next += piece.indexCount;
        for (std::uint32_t i : std::vector<std::uint32_t>(out.begin() + piece.firstIndex,
                                                          out.begin() + piece.firstIndex + piece.indexCount))
            EXPECT_LE(Vec3::distance(m.vertices()[i], piece.centre), piece.radius + 1e-3f);
    }
    EXPECT_EQ(next, int(out.size()));
    auto before = triangles(m.indices(), 0, m.indices().size()), after = triangles(out, 0, out.size());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after) << "the same triangles, wound the same way";
}

TEST(GlMeshCache, SmallOrCompactMeshesStayWhole) {
    std::vector<std::uint32_t> out;
    EXPECT_TRUE(GlMeshCache::splitIntoPieces(strip(60, 1), out).empty()) << "too few triangles";
    EXPECT_TRUE(GlMeshCache::splitIntoPieces(strip(40, 40), out).empty()) << "within one square of ground";
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace hv
