// One physics step of a busy level: the player's truck with twelve pieces of
// cargo, twenty traffic cars carried by route followers (kinematic bodies)
// and a level-sized static mesh (1 km square of terrain, 80,000 triangles).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/packages/RouteFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CargoPieces.h"
#include "platform/vehicle/TruckBuilder.h"
#include "platform/vehicle/TruckBuilds.h"
#include "platform/vehicle/VehicleController.h"

namespace {

using hv::Vec3;

constexpr float kSize = 1000.f;
constexpr int kCells = 200;  // 5 m cells

// Rolling hills with a flat ring road 150 m around the middle.
float terrainHeight(float x, float z) {
    float r = std::sqrt(x * x + z * z);
    float hills = 4.f * std::sin(x * 0.011f) * std::cos(z * 0.013f) + 1.5f * std::sin((x + z) * 0.031f);
    // Scales the hills from 0 on the ring to full height 40 m to either side: at r = 150 the
    // ground is at 0, at r = 130 the hills count half, and from r = 190 outwards they are whole.
    float road = std::clamp(std::abs(r - 150.f) / 40.f, 0.f, 1.f);
    return hills * road;
}

void buildLevel(hv::Scene& s) {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i) {
            // Both axes run from -500 to 500. The loops include the far edge, which gives 201 x
            // 201 vertices for 200 x 200 cells.
            float x = -kSize / 2 + kSize * float(i) / kCells, z = -kSize / 2 + kSize * float(j) / kCells;
            vertices.push_back({x, terrainHeight(x, z), z});
        }
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            // Corners a and b lie along x, c and d one row further in z; the first cell has 0, 1,
            // 201 and 202. Both triangles are wound the same way, so their right-hand normals
            // point up.
            std::uint32_t a = j * (kCells + 1) + i, b = a + 1, c = a + kCells + 1, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    s.createObject("level").addComponent<hv::MeshCollider>(std::move(vertices), std::move(indices));

    // The truck drives a wide circle on the ring road with its load.
    auto& truck = hv::buildTruck(s, 1, {{150, 0, 0}});
    const auto& b = hv::TruckBuilds::shared().get(1);
    // The added offset is the position given to buildTruck() and has to change with it, or the
    // cargo starts away from the truck.
    Vec3 c = truck.find("cargoSpawnPoint")->transform().localPosition() + Vec3{150, 0, 0};
    // Splits the load length behind the cab, less 0.1 m, into three rows; the offsets -1, 0 and 1
    // below centre a row on each.
    float third = (b.length - b.cabLength - 0.1f) / 3.f;
    auto& holder = s.createObject("cargo");
    for (int i = 0; i < 3; ++i)
        for (float x : {-0.55f, 0.55f})
            hv::CargoPieces::crate(s, &holder, {c.x + x, c.y + 0.41f, c.z + float(i - 1) * third},
                                   {1, 0.8f, 1.1f}, 10);
    // The upper layer starts from the 0.8 m height of the crates below. Each piece is raised by
    // half its height plus a small gap, so that none starts inside another: a 0.7 m crate sits at
    // 0.35 + 0.02.
    float top = c.y + 0.8f;
    for (float x : {-0.55f, 0.55f})
        hv::CargoPieces::crate(s, &holder, {c.x + x, top + 0.37f, c.z - third}, {0.9f, 0.7f, 1}, 10);
    for (float x : {-0.5f, 0.5f})
        hv::CargoPieces::barrel(s, &holder, {c.x + x, top + 0.47f, c.z}, 0.3f, 0.9f, 10);
    for (float x : {-0.4f, 0.4f})
        hv::CargoPieces::log(s, &holder, {c.x + x, top + 0.22f, c.z + third}, 0.2f, 1.1f, 10);

    // Traffic: twenty cars looping on their own rings, kinematic.
    for (int k = 0; k < 20; ++k) {
        // Radii go from 60 to 195 m in steps of 15 and then repeat, so cars k and k + 10 share a
        // ring. Their phases differ by 7 radians, about 0.72 past a full turn, which keeps them
        // apart.
        float radius = 60.f + 15.f * float(k % 10), phase = float(k) * 0.7f;
        std::vector<Vec3> ring;
        for (int p = 0; p < 24; ++p) {
            // 24 points, 15 degrees apart. The first is not repeated at the end because the
            // follower loops.
            float a = phase + float(p) / 24.f * 6.2831853f;
            float x = radius * std::cos(a), z = radius * std::sin(a);
            ring.push_back({x, terrainHeight(x, z) + 0.8f, z});
        }
        auto& car = s.createObject("traffic");
        car.setTag("Traffic Car");
        car.transform().setPosition(ring.front());
        car.addComponent<hv::BoxCollider>(Vec3{1.8f, 1.5f, 4.2f});
        // Kinematic, so the route follower sets the car's path and forces do not.
        car.addComponent<hv::Rigidbody>().setKinematic(true);
        auto& f = car.addComponent<hv::RouteFollower>();
        f.speed = 12.f;
        f.loop = true;
        f.setPoints(ring);
    }
}

// The loaded, rolling level that both benchmarks start from. The engine is built from options made
// in a lambda, which also turns the log echo off before the engine exists.
struct Level {
    hv::Engine engine;
    hv::Scene* scene = nullptr;
    Level()
        : engine([] {
              hv::Log::setEcho(false);
              hv::Engine::Options o;
              o.openStore = false;
              return o;
          }()) {
        engine.scenes().registerScene("Bench", buildLevel);
        engine.scenes().load(0);
        engine.runFrames(2);
        // Fetched only after the two frames, when the requested scene has become the active one.
        scene = engine.scene();
        auto* truck = hv::VehicleController::findPlayer(*scene);
        // This input stays held through the measured steps, so the truck keeps driving in a curve.
        truck->holdInput({0.5f, 0.2f});
        // Settle the load and get everything rolling.
        engine.runFrames(120);
    }
};

void BM_PhysicsStepBusyLevel(benchmark::State& state) {
    Level level;
    // Calls the scene's fixed step directly, leaving out the rest of the engine's frame, which the
    // next benchmark includes.
    for (auto _ : state) level.scene->fixedStep(hv::Time::kFixedStep);
    state.counters["bodies"] = level.scene->system<hv::PhysicsWorld>().objectCount();
    state.SetLabel("target: <= 0.5 ms per 1/60-s step");
}
BENCHMARK(BM_PhysicsStepBusyLevel)->Unit(benchmark::kMicrosecond);

void BM_GameFrameBusyLevel(benchmark::State& state) {
    Level level;
    for (auto _ : state) level.engine.frame(1.f / 60.f);
    state.SetLabel("one frame: a physics step plus every component's frame steps");
}
BENCHMARK(BM_GameFrameBusyLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
