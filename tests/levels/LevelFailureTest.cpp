// Each way a level can be lost is live where the level places it: driving
// off a bridge into its water, a piece of the load falling onto the ground
// beside the road or lying anywhere else off the truck, touching a cone of a
// parking lane, and the truck getting out of the world or below its ground
// all end the run with the game-over panel and its reason, writing no
// progress and paying nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "LevelRun.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/packages/Route.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/TruckBuilds.h"
#include "platform/vehicle/VehicleController.h"
#include "play/GameManager.h"
#include "play/GameOverCargo.h"
#include "play/GameOverWater.h"
#include "play/LevelInfo.h"
#include "play/LooseCargo.h"
#include "play/OutOfBounds.h"
#include "play/PrefKeys.h"
#include "play/Progression.h"
#include "play/parkingdead.h"

namespace {

// Degrees per radian, 180 / pi.
constexpr float kDeg = 57.29578f;

// Where the level's route passes closest to `p`: the point, and the route's
// unit direction there (on the ground).
struct OnRoute {
    // `at` lies at height 0, except when no segment was usable and the route's first point is
    // returned as it is.
    hv::Vec3 at, dir;
};

// Projects `p` onto each segment with heights set to 0 and keeps the nearest result. For a segment
// from (0,0,0) to (10,0,0) and p = (4,7,3), u is 40 / 100 = 0.4, the point is (4,0,0) and the
// distance 3.
OnRoute closestOnRoute(const LevelInfo& level, hv::Vec3 p) {
    std::vector<hv::Vec3> pts = level.route->points();
    // The route must have at least one point, or front() has nothing to return. The +z direction
    // is only a fallback for a route without a usable segment.
    OnRoute best{pts.front(), {0, 0, 1}};
    float bestD = 1e9f;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        hv::Vec3 a{pts[i].x, 0, pts[i].z}, b{pts[i + 1].x, 0, pts[i + 1].z};
        hv::Vec3 ab = b - a;
        float len2 = hv::Vec3::dot(ab, ab);
        // Two points in the same place have no direction, and their squared length would be a
        // division by zero below.
        if (len2 < 1e-6f) continue;
        // Clamping keeps the point on the segment; without it the projection could land on the
        // endless line beyond either end.
        float u = std::clamp(hv::Vec3::dot(hv::Vec3{p.x, 0, p.z} - a, ab) / len2, 0.f, 1.f);
        hv::Vec3 q = a + ab * u;
        float d = hv::Vec3::distance(q, {p.x, 0, p.z});
        if (d < bestD) {
            bestD = d;
            best = {q, ab.normalized()};
        }
    }
    return best;
}

// Yaw is measured from +z towards +x: (0,0,1) gives 0 and (1,0,0) gives 90 degrees, hence x before
// z in atan2.
float yawOf(hv::Vec3 dir) { return std::atan2(dir.x, dir.z) * kDeg; }
// A quarter turn on the ground: facing +z (0,0,1), the right-hand side is +x (1,0,0).
hv::Vec3 rightOf(hv::Vec3 dir) { return {dir.z, 0, -dir.x}; }

// The level numbers that carry a load, used for career and, in cargoRuns(), for time trial as
// well.
int cargoLevels[] = {1, 2, 3, 4, 5, 6, 7, 12};

std::string levelName(int n) { return "career_" + std::string(n < 10 ? "0" : "") + std::to_string(n); }

// Checks the whole outcome of a lost run. The stored progress must still equal the level being
// played, so losing level 5 leaves 5 and not 6, and the coins must be 0. Without a `reason` the
// text on the panel is not compared.
void expectLostWithoutPay(levels::LevelRun& run, int level, const char* reason = nullptr) {
    EXPECT_TRUE(run.gameOverShown());
    if (reason) {
        EXPECT_EQ(run.gm().failureReason->text(), reason);
    }
    EXPECT_FALSE(run.gm().levelCompletePanel->activeInHierarchy());
    auto* prefs = hv::Prefs::instance();
    EXPECT_EQ(prefs->GetInt(keys::kCoins), 0);
    EXPECT_EQ(prefs->GetInt(Progression::progressKey(run.selection().mode)), level);
}

// --- Water beside the road --------------------------------------------------

class WaterFailure : public testing::TestWithParam<int> {};

TEST_P(WaterFailure, SteeringOffTheRoadIntoTheWaterLosesTheRun) {
    int n = GetParam();
    levels::LevelRun run({RunMode::Career, n});
    run.engine().frames(1);
    hv::GameObject* water = run.level().gameObject().find("water[0]");
    ASSERT_NE(water, nullptr) << "every career level has water by its road";
    hv::Vec3 w = water->transform().position();

    // On the road beside the water, a truck's length before its middle,
    // then full lock toward it.
    OnRoute r = closestOnRoute(run.level(), w);
    float length = hv::TruckBuilds::shared().get(run.selection().truckNo()).length;
    // Half a truck length plus 5 units back along the route leaves room to turn before the water,
    // and the small lift keeps the truck from starting inside the road surface.
    hv::Vec3 start = r.at - r.dir * (length * 0.5f + 5.f) + hv::Vec3{0, 0.05f, 0};
    // The sign of the dot product tells the side: positive means the water lies to the right of
    // the route, so steering is +1, otherwise -1.
    float side = hv::Vec3::dot(w - r.at, rightOf(r.dir)) > 0 ? 1.f : -1.f;
    run.startDrivingAt(start, yawOf(r.dir));
    // Checked before driving, so that a loss caused by the starting place is not taken for one
    // caused by the water.
    ASSERT_FALSE(run.gameOverShown()) << "the start is dry";
    run.drive(0.5f, side, 20);

    EXPECT_EQ(water->getComponent<GameOverWater>()->m, 1) << "the truck went into water[0]";
    expectLostWithoutPay(run, n);
}

INSTANTIATE_TEST_SUITE_P(Levels, WaterFailure, testing::Range(1, 16),
                         [](const testing::TestParamInfo<int>& i) { return levelName(i.param); });

// --- Cargo on the ground ----------------------------------------------------

class CargoGroundFailure : public testing::TestWithParam<int> {};

TEST_P(CargoGroundFailure, APieceFallingOffTheBedStopsTheTruckAndLosesTheRun) {
    int n = GetParam();
    levels::LevelRun run({RunMode::Career, n});
    run.engine().frames(1);
    hv::GameObject& root = run.level().gameObject();
    ASSERT_NE(root.find("cargoGround[0]"), nullptr) << "a level with a load has ground it must not touch";
    // Levels count from 1 and the list from 0, so level n uses entry n - 1. The entry is looked up
    // for level 1 too, although its pose is then not used.
    const hv::Transform& spawn = run.gm().spawnPoint.at(std::size_t(n - 1))->transform();
    // Level 1 has no move to a spawn pose: the truck starts where it already stands, with heading
    // 0.
    hv::Vec3 start = n == 1 ? run.truck().transform().position() : spawn.position();
    run.startDrivingAt(start, n == 1 ? 0.f : spawn.rotation().eulerAngles().y);
    std::vector<hv::GameObject*> pieces = run.cargoPieces();
    ASSERT_FALSE(pieces.empty());
    // Each piece must start on the bed; otherwise one that was already lying on the ground could
    // cause the loss instead of the one moved below.
    for (hv::GameObject* p : pieces) ASSERT_TRUE(run.onTruck(*p)) << "loaded on the bed";

    run.drive(0.4f, 0, 3);
    ASSERT_FALSE(run.gameOverShown());
    // The last piece slides over the side and drops beside the truck.
    const hv::Transform& t = run.truck().transform();
    // The point is given in the truck's own frame, 4 units to its side and 1.5 up, so the piece
    // lands beside the truck whatever way the road turned it.
    hv::PhysicsWorld::teleport(*pieces.back(), t.transformPoint({4.f, 1.5f, 0}));
    run.drive(0.4f, 0, 1.5f);

    // Summed over all the detectors, because the piece may land on any of them; a total of 1 also
    // shows that the loss was counted once.
    int touched = 0;
    for (GameOverCargo* g : run.scene().findObjectsOfType<GameOverCargo>()) touched += g->n;
    EXPECT_EQ(touched, 1);
    EXPECT_TRUE(run.truck().body()->isKinematic()) << "the truck stops where it is";
    EXPECT_FALSE(run.gameOverShown()) << "the failure is reported 8 s later";
    // The 1.5 s of driving above are too short for the delayed report; these 8 s carry the run
    // past it even if the contact came at the very end of that drive.
    run.engine().seconds(8);
    expectLostWithoutPay(run, n);
}

INSTANTIATE_TEST_SUITE_P(Levels, CargoGroundFailure, testing::ValuesIn(cargoLevels),
                         [](const testing::TestParamInfo<int>& i) { return levelName(i.param); });

// --- Parking cones ----------------------------------------------------------

class ParkingHazardFailure : public testing::TestWithParam<int> {};

TEST_P(ParkingHazardFailure, DrivingIntoALaneConeLosesTheRun) {
    int n = GetParam();
    levels::LevelRun run({RunMode::Parking, n, 1});
    run.engine().frames(1);
    // The first cone of the lane's third pair, a few truck lengths in.
    std::vector<parkingdead*> cones;
    for (parkingdead* h : run.level().gameObject().getComponentsInChildren<parkingdead>(true)) {
        auto* box = h->gameObject().getComponent<hv::BoxCollider>();
        // Parking lanes can hold other hazards with larger boxes; only boxes under 1 unit in both
        // width and depth are taken as cones.
        if (box && box->size().x < 1 && box->size().z < 1) cones.push_back(h);
    }
    ASSERT_GE(cones.size(), 6u) << "a parking lane is lined with cones";
    // With the cones listed pair by pair, 0-1, 2-3 and 4-5, index 4 opens the third pair. The
    // check for six above guarantees that this pair is complete.
    parkingdead* cone = cones[4];
    hv::Vec3 c = cone->transform().position();

    // From outside the lane, square on to the cone.
    OnRoute r = closestOnRoute(run.level(), c);
    // Points away from the route on the cone's side: the right-hand direction, flipped when the
    // cone stands on the left.
    hv::Vec3 out = rightOf(r.dir) * (hv::Vec3::dot(c - r.at, rightOf(r.dir)) > 0 ? 1.f : -1.f);
    float length = hv::TruckBuilds::shared().get(1).length;
    // Half the truck's length plus 3 units leaves a gap between its front and the cone, so the
    // truck does not begin in contact.
    hv::Vec3 start = hv::Vec3{c.x, 0.05f, c.z} + out * (length * 0.5f + 3.f);
    // Faces back along -out, so driving straight ahead meets the cone from outside before the
    // truck reaches the lane.
    run.startDrivingAt(start, yawOf(out * -1.f));
    ASSERT_FALSE(run.gameOverShown());
    // Looks at the contact marks of all the cones, not just the target, since a cone touched at
    // the start would already have ended the run.
    for (parkingdead* h : cones) ASSERT_EQ(h->p, 0) << "the start touches nothing";
    run.drive(0.3f, 0, 10);

    EXPECT_EQ(cone->p, 1);
    EXPECT_TRUE(run.truck().body()->isKinematic()) << "the truck stops dead";
    expectLostWithoutPay(run, n);
}

INSTANTIATE_TEST_SUITE_P(Levels, ParkingHazardFailure, testing::Range(1, 13),
                         [](const testing::TestParamInfo<int>& i) {
                             return "parking_" + std::string(i.param < 10 ? "0" : "") +
                                    std::to_string(i.param);
                         });

// --- Out of the world ----------------------------------------------------

std::vector<levels::Selection> everyLevel() {
    // The upper bound is asked of Progression for each mode, so the list follows the number of
    // levels there.
    std::vector<levels::Selection> out;
    for (RunMode m : {RunMode::Career, RunMode::TimeTrial, RunMode::Parking})
        for (int n = 1; n <= Progression::lastLevel(m); ++n) out.push_back({m, n});
    return out;
}

// The level's start: its spawn pose (level 1: where the truck stands).
void startAtTheStart(levels::LevelRun& run) {
    run.engine().frames(1);  // the controller's set-up picks the truck
    const levels::Selection& sel = run.selection();
    // Parking levels have a spawn list of their own, so the same level number means a different
    // pose there.
    const auto& poses = sel.mode == RunMode::Parking ? run.gm().spawnPointparking : run.gm().spawnPoint;
    const hv::Transform& spawn = poses.at(std::size_t(sel.level - 1))->transform();
    // Only level 1 outside parking keeps the truck where it stands; the first parking level uses
    // its spawn pose like the others.
    bool keep = sel.mode != RunMode::Parking && sel.level == 1;
    run.startDrivingAt(keep ? run.truck().transform().position() : spawn.position(),
                       keep ? 0.f : spawn.rotation().eulerAngles().y);
}

class LeavingTheWorld : public testing::TestWithParam<levels::Selection> {};

TEST_P(LeavingTheWorld, ATruckBeyondTheBoundsOrBelowTheGroundFailsWithinTwoSeconds) {
    const levels::Selection sel = GetParam();
    struct Case {
        const char* why;
        bool below;
    } cases[] = {{"beyond the bounds", false}, {"below the ground", true}};
    for (const Case& c : cases) {
        // A new run for each case, because the first one ends with the game-over panel already
        // showing.
        levels::LevelRun run(sel);
        startAtTheStart(run);
        ASSERT_FALSE(run.gameOverShown()) << c.why << ": the start is inside";
        // The tightest edge in force: the level's own, else its world's.
        std::vector<OutOfBounds*> edges = run.scene().findObjectsOfType<OutOfBounds>();
        ASSERT_FALSE(edges.empty()) << "every level lies inside an edge";
        // The product of the half sizes ranks the areas by size: 50 x 40 = 2000 is chosen over 100
        // x 100 = 10000. Leaving the smallest one is enough to lose.
        const OutOfBounds::Area* area = &edges.front()->area;
        for (OutOfBounds* e : edges)
            if (e->area.halfX * e->area.halfZ < area->halfX * area->halfZ) area = &e->area;
        for (OutOfBounds* e : edges) EXPECT_EQ(e->out, 0) << c.why;
        hv::Vec3 p = run.truck().transform().position();
        // Below: the same place on the map, 5 units under the area's floor. Beyond: 30 units past
        // the half width along the area's own x axis, turned by its yaw so that the point is
        // outside even when the area is rotated.
        hv::Vec3 to =
            c.below ? hv::Vec3{p.x, area->floor - 5, p.z}
                    : area->centre + hv::Quat::euler(0, area->yaw, 0) * hv::Vec3{area->halfX + 30, 5, 0};
        hv::PhysicsWorld::teleport(run.truck().gameObject(), to);
        // No throttle and no steering: the two seconds only give the edge time to notice the
        // truck.
        run.drive(0, 0, 2);
        EXPECT_TRUE(run.gameOverShown()) << c.why << ": within 2 s";
        expectLostWithoutPay(run, sel.level, "The truck left the road");
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LeavingTheWorld, testing::ValuesIn(everyLevel()),
                         [](const testing::TestParamInfo<levels::Selection>& i) { return i.param.name(); });

TEST(WorldsEdge, TheBankRoundTheGroundHoldsATruckDrivenAtIt) {
    // Driven flat out at the edge of each world, the truck meets the bank of
    // earth there and stays on the ground inside it: no void to fall into.
    // (Levels without a load: a truck moved by hand would leave it behind.)
    for (levels::Selection sel :
         {levels::Selection{RunMode::Career, 9}, levels::Selection{RunMode::Parking, 3}}) {
        levels::LevelRun run(sel);
        startAtTheStart(run);
        std::vector<OutOfBounds*> edges = run.scene().findObjectsOfType<OutOfBounds>();
        // With exactly one edge in the scene, front() is certain to be the edge the truck is
        // driven at.
        ASSERT_EQ(edges.size(), 1u) << sel.name();
        const OutOfBounds::Area& a = edges.front()->area;
        hv::Quat turn = hv::Quat::euler(0, a.yaw, 0);
        // Forty units inside the edge on the area's own x axis, far enough back to gather speed
        // before the bank.
        hv::Vec3 start = a.centre + turn * hv::Vec3{a.halfX - 40, 0, 0};
        // On the ground there, wherever the land lies.
        auto& physics = run.scene().system<hv::PhysicsWorld>();
        // Cast from a height of 300 down over 600 units, so ground anywhere between 300 and -300
        // is found.
        auto below = physics.raycast({start.x, 300, start.z}, {0, -1, 0}, 600, false, true);
        ASSERT_TRUE(below) << sel.name() << ": ground at the start";
        start.y = below->point.y;
        // Heading 0 looks along the area's z axis, so 90 degrees more points the truck along x,
        // straight at the nearest edge.
        hv::PhysicsWorld::teleport(run.truck().gameObject(), start + hv::Vec3{0, 0.1f, 0},
                                   hv::Quat::euler(0, a.yaw + 90, 0));
        run.drive(1, 0, 12);
        EXPECT_EQ(edges.front()->out, 0) << sel.name();
        EXPECT_FALSE(run.gameOverShown()) << sel.name();
        hv::Vec3 p = run.truck().transform().position();
        auto ground = physics.raycast({p.x, 300, p.z}, {0, -1, 0}, 600, false, true);
        ASSERT_TRUE(ground) << sel.name();
        // Half a unit of tolerance allows for how the truck sits on its wheels, while one sinking
        // through the ground would still fail.
        EXPECT_GT(p.y, ground->point.y - 0.5f) << sel.name() << ": on the ground";
        // The edge was 40 units away at the start, so more than 20 shows a real approach; a truck
        // that never moved would pass the other checks.
        EXPECT_GT(hv::Vec3::distance(p, start), 20.f) << sel.name() << ": it did drive to the bank";
    }
}

// --- Cargo anywhere off the truck ------------------------------------------

// A spot on the grass beside the start, clear of the level's cargo ground
// and water, inside the world, well away from the truck.
std::optional<hv::Vec3> grassBeside(levels::LevelRun& run) {
    // Searches rings around the truck from the inside out, 20 to 390 units in steps of 10, trying
    // 16 directions on each, 22.5 degrees apart. The first clear spot wins, and nullopt means that
    // none was found.
    hv::Vec3 truck = run.truck().transform().position();
    std::vector<const hv::BoxCollider*> avoid;
    hv::GameObject& root = run.level().gameObject();
    // rfind with position 0 matches only at the start of the name, so "cargoGround[0]" and
    // "water[2]" are both collected whatever their number.
    for (hv::BoxCollider* b : root.getComponentsInChildren<hv::BoxCollider>())
        if (b->gameObject().name().rfind("cargoGround", 0) == 0 ||
            b->gameObject().name().rfind("water", 0) == 0)
            avoid.push_back(b);
    // Tests in the box's own frame, so rotated boxes are handled, and ignores height. `spare`
    // widens each side: a box 10 wide has a half width of 5, and with 3 to spare a point 7 from
    // its centre still counts as inside.
    auto inside = [](const hv::BoxCollider& b, hv::Vec3 p, float spare) {
        hv::Vec3 l = b.transform().inverseTransformPoint(p) - b.center();
        hv::Vec3 h = b.size() * 0.5f;
        return std::abs(l.x) < h.x + spare && std::abs(l.z) < h.z + spare;
    };
    for (float r = 20; r < 400; r += 10)
        for (int k = 0; k < 16; ++k) {
            float a = float(k) * 3.14159265f / 8;
            hv::Vec3 p = truck + hv::Vec3{std::cos(a) * r, 0, std::sin(a) * r};
            bool clear = true;
            for (const hv::BoxCollider* b : avoid) clear = clear && !inside(*b, p, 3);
            // The piece is given a fixed height of 0.8 rather than the truck's own.
            if (clear) return hv::Vec3{p.x, 0.8f, p.z};
        }
    return std::nullopt;
}

class CargoOffTheTruck : public testing::TestWithParam<levels::Selection> {};

TEST_P(CargoOffTheTruck, APieceOnTheGrassAwayFromTheCargoGroundIsCargoLoss) {
    const levels::Selection sel = GetParam();
    levels::LevelRun run(sel);
    startAtTheStart(run);
    std::vector<hv::GameObject*> pieces = run.cargoPieces();
    ASSERT_FALSE(pieces.empty());
    std::optional<hv::Vec3> grass = grassBeside(run);
    ASSERT_TRUE(grass.has_value()) << "no grass clear of the cargo ground";
    // Moves the last piece only; the truck and any other pieces stay at the start, so this piece
    // alone accounts for the loss.
    hv::PhysicsWorld::teleport(*pieces.back(), *grass);
    // The truck is not driven, but time must pass for the piece to come to rest, as the check on
    // `loose` expects.
    run.drive(0, 0, 3);
    auto* loose = run.scene().findObjectOfType<LooseCargo>();
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->n, 1) << "the piece lay still off the truck";
    // A LooseCargo can be among the GameOverCargo objects found here, and its own count is 1 by
    // now, so it is left out of the check for zero.
    for (GameOverCargo* g : run.scene().findObjectsOfType<GameOverCargo>())
        if (g != loose) {
            EXPECT_EQ(g->n, 0) << "no cargo-ground box was touched: " << g->gameObject().path();
        }
    EXPECT_TRUE(run.truck().body()->isKinematic()) << "as a cargo-ground contact: the truck stops";
    EXPECT_FALSE(run.gameOverShown()) << "reported 8 s after the loss";
    run.engine().seconds(8);
    expectLostWithoutPay(run, sel.level, "Cargo lost");
}

std::vector<levels::Selection> cargoRuns() {
    std::vector<levels::Selection> out;
    // Time trial shares the level numbers of career, so each level with a load is run once in
    // either mode.
    for (RunMode m : {RunMode::Career, RunMode::TimeTrial})
        for (int n : cargoLevels) out.push_back({m, n});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, CargoOffTheTruck, testing::ValuesIn(cargoRuns()),
                         [](const testing::TestParamInfo<levels::Selection>& i) { return i.param.name(); });

}  // namespace
