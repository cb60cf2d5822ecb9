// What a software renderer is spared far away: trees and bushes swap to
// cheaper stand-ins, and props a pixel or two tall there are not drawn.
#include <gtest/gtest.h>

#include <string>

#include "LevelLoad.h"
#include "TestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshInstances.h"
#include "scenes/scenery/PropKit.h"

namespace {

// An index list holds three entries per triangle, so the index counts stand in for triangle
// counts. Doubling the far count makes the limit strict: a near mesh of 600 indices passes with
// 297 far ones and fails with 300.
TEST(PropKit, TreesAndPropsSeenInNumbersHaveFarStandInsOfUnderHalfTheirTriangles) {
    for (const char* kind : {"broadleaf", "pine", "poplar", "bush", "birch", "palm", "lamp", "pallets", "barrels",
                             "crates", "fencePanel", "bench", "wallPanel"}) {
        SCOPED_TRACE(kind);
        auto near = scenery::PropKit::mesh(kind), far = scenery::PropKit::farMesh(kind);
        ASSERT_FALSE(near->indices().empty());
        EXPECT_LT(far->indices().size() * 2, near->indices().size());
    }
}

TEST(Scenery, SmallPropsEndSoonerThanLandmarksAndTreesAndLampsSwapFarAway) {
    for (int n : {1, 7, 15}) {
        SCOPED_TRACE("career level " + std::to_string(n));
        hvtest::TestEngine t;
        scenerytest::loadCareer(t, n);
        int small = 0, trees = 0;
        t.scene().forEachObject([&](hv::GameObject& o) {
            auto* mi = o.getComponent<hv::MeshInstances>();
            // The parent is tested for null before its name is read, since a root object has none.
            if (!mi || !o.transform().parent() || o.transform().parent()->gameObject().name() != "props") return;
            // The kind is the name up to its first colon or hash, so "lamp#3" gives "lamp". A name
            // with neither is kept whole.
            std::string kind = o.name().substr(0, o.name().find_first_of(":#"));
            float tall = 2 * scenery::PropKit::solid(kind).half.y;
            bool tree = scenery::PropKit::isTree(kind);
            // Bushes count as small whatever their height. A solid of zero height is not judged by
            // size, and a prop of 1.5 m or more that is no tree has its draw distance left
            // unchecked.
            if (kind == "bush" || (!tree && tall > 0 && tall < 1.5f)) {
                ++small;
                EXPECT_LE(mi->drawDistance(), 200.f) << o.name();
            } else if (tree && kind != "bush") {
                ++trees;
                EXPECT_GT(mi->drawDistance(), 400.f) << o.name();
            }
            if (kind == "broadleaf" || kind == "pine" || kind == "poplar" || kind == "bush" || kind == "lamp" ||
                kind == "fencePanel") {
                ASSERT_TRUE(mi->lodMesh()) << o.name();
                EXPECT_LT(mi->lodMesh()->indices().size(), mi->mesh()->indices().size()) << o.name();
            }
        });
        // Without this count, a level whose props no longer match the filter would pass unchecked.
        EXPECT_GT(small + trees, 0) << "the level has props to look at";
    }
}

}  // namespace
