// The truck table: four distinct trucks, read from JSON, failing softly.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "TestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/TruckBuilder.h"
#include "platform/vehicle/TruckBuilds.h"

namespace {

TEST(TruckBuildsTest, TheAssetFileListsTheFourShowroomTrucks) {
    auto table = hv::TruckBuilds::load(hv::TruckBuilds::defaultFile());
    // The message is built only when the check fails, so front() isn't called on an empty list.
    EXPECT_TRUE(table.problems().empty()) << table.problems().front();
    // The spaces around the names are part of them, as the comparison is exact. Trucks count from
    // 1 and this array from 0, hence no - 1.
    const char* names[] = {" UD TRUCK ", " EURO TRUCK ", " UD TRAILER ", " EURO TRAILER "};
    for (int no = 1; no <= 4; ++no) EXPECT_EQ(table.get(no).name, names[no - 1]);
    // Distinct size, mass and handling.
    for (int a = 1; a <= 4; ++a)
        for (int b = a + 1; b <= 4; ++b) {
            EXPECT_NE(table.get(a).mass, table.get(b).mass);
            EXPECT_NE(table.get(a).length, table.get(b).length);
            EXPECT_NE(table.get(a).handling.maxMotorTorque, table.get(b).handling.maxMotorTorque);
        }
}

// Each row feeds one JSON text to the parser, then checks the resulting table and the problems it
// reported. A bad value costs only itself: the built-in one stands in and the table is still
// usable.
TEST(TruckBuildsTest, BadValuesKeepTheBuiltInOnesAndSaySo) {
    struct Case {
        const char* why;
        const char* json;
        const char* logged;  // part of a problem line; empty: none
        std::function<bool(const hv::TruckBuilds&)> holds;
    };
    // The row lambdas hold this by reference, so it must be declared before them and live as long
    // as they do.
    const auto builtIn = hv::TruckBuilds::builtIn();
    // Problem lines count trucks from 0 and get() counts from 1, so trucks[1] is get(2). Rows that
    // expect no problem have to list four entries, even empty ones, because a shorter list is
    // itself reported.
    const Case cases[] = {
        {"not JSON", "{trucks: [", "not a JSON object",
         [&](auto& t) { return t.get(1).mass == builtIn.get(1).mass; }},
        {"negative mass", R"({"trucks":[{"mass":-5}]})", "trucks[0].mass must be",
         [&](auto& t) { return t.get(1).mass == builtIn.get(1).mass; }},
        {"a text for a number", R"({"trucks":[{},{"length":"long"}]})", "trucks[1].length",
         [&](auto& t) { return t.get(2).length == builtIn.get(2).length; }},
        {"one good value is taken, the rest stays", R"({"trucks":[{"mass":4000},{},{},{}]})", "",
         [&](auto& t) { return t.get(1).mass == 4000 && t.get(1).length == builtIn.get(1).length; }},
        {"handling read from its own object", R"({"trucks":[{"handling":{"topSpeedKmh":70}},{},{},{}]})", "",
         [&](auto& t) { return t.get(1).handling.topSpeedKmh == 70; }},
        {"three axles are not offered", R"({"trucks":[{"rearAxles":3},{},{},{}]})",
         "rearAxles must be 1 or 2", [&](auto& t) { return t.get(1).rearAxles == 1; }},
        {"axles longer than the truck", R"({"trucks":[{"length":5,"wheelbase":9},{},{},{}]})", "do not fit",
         [&](auto& t) { return t.get(1).frontOverhang + t.get(1).wheelbase < 5; }},
        {"too few trucks: the rest built in", R"({"trucks":[{}]})", "lists 1 trucks",
         [&](auto& t) { return t.get(4).name == " EURO TRAILER "; }},
    };
    for (const auto& c : cases) {
        auto table = hv::TruckBuilds::fromText(c.json);
        // Checked before the predicates run, as they look up trucks by number.
        ASSERT_EQ(table.all().size(), 4u) << c.why;
        EXPECT_TRUE(c.holds(table)) << c.why;
        std::string all;
        for (auto& p : table.problems()) all += p + "\n";
        // The first character is zero for an empty text, which means that no problem at all may be
        // reported. Otherwise the text has to appear somewhere, and further problem lines don't
        // matter.
        if (*c.logged)
            EXPECT_NE(all.find(c.logged), std::string::npos) << c.why << ": " << all;
        else
            EXPECT_TRUE(all.empty()) << c.why << ": " << all;
    }
}

TEST(TruckBuildsTest, MissingFileGivesBuiltInTrucksAndOneErrorLine) {
    hvtest::TestEngine t;
    // The directory is made for this test and nothing writes none.json into it, so the load has to
    // fail. The engine above exists first, so that its log catches the line.
    auto table = hv::TruckBuilds::load(hvtest::freshDir("trucks") / "none.json");
    EXPECT_EQ(table.get(3).name, " UD TRAILER ");
    // One problem for the whole file, not one for each truck that falls back.
    EXPECT_EQ(table.problems().size(), 1u);
    EXPECT_NE(t.logText().find("using the built-in trucks"), std::string::npos);
    EXPECT_EQ(table.get(9).name, " UD TRUCK ");  // unknown numbers fall back to truck 1
}

TEST(TruckBuildsTest, BuiltTruckCarriesBodyColliderAndWheelsOnItsTaggedRoot) {
    hv::GameObject* truck = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        // Truck 3 is placed off the origin and turned by 90 degrees, so a builder that ignored the
        // pose would be noticed at the end.
        truck = &hv::buildTruck(s, 3, {{5, 0, 7}, hv::Quat::euler(0, 90, 0)});
    });
    // The checks below dereference the pointer, so the test ends here if it is null.
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->name(), "truck3");
    EXPECT_EQ(truck->tag(), "Player");
    EXPECT_NE(truck->getComponent<hv::Rigidbody>(), nullptr);
    EXPECT_NE(truck->getComponent<hv::Collider>(), nullptr);
    EXPECT_FLOAT_EQ(truck->getComponent<hv::Rigidbody>()->mass(), hv::TruckBuilds::shared().get(3).mass);
    // Six wheels: two in front and two on each of two rear axles.
    EXPECT_EQ(truck->getComponentsInChildren<hv::WheelCollider>().size(), 6u);
    for (const char* part : {"cab", "bed", "cargoSpawnPoint", "wheelFL", "wheelR2R"})
        EXPECT_NE(truck->find(part), nullptr) << part;
    // Lets the physics run before the colliders are asked which body they belong to.
    t.frames(2);
    // Every collider of the tree is part of the truck's one body.
    for (auto* c : truck->getComponentsInChildren<hv::Collider>())
        EXPECT_EQ(c->attachedRigidbody(), truck->getComponent<hv::Rigidbody>()) << c->gameObject().name();
    // Turned by 90 degrees, the truck points along x, so rolling forwards or backwards would show
    // here. The scene has no ground, so the height is left unchecked.
    EXPECT_NEAR(truck->transform().position().x, 5.f, 1e-4f);
}

}  // namespace
