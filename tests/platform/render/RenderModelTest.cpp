// Materials by property name, per-scene render settings, cameras, textures
// and the mesh builder's geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "TestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Sky.h"
#include "platform/render/Texture.h"

namespace hv {
namespace {

TEST(Material, PropertiesByNameAndTheirShortcutsAreTheSameState) {
    auto road = std::make_shared<Texture>("road", 4, 4);
    auto stripes = std::make_shared<Texture>("stripes", 4, 4);
    Material m("Road", Color{0.2f, 0.2f, 0.2f, 1});

    // The colour given to the constructor is already stored under the property name.
    EXPECT_EQ(m.getColor("_Color"), (Color{0.2f, 0.2f, 0.2f, 1}));
    m.setColor("_Color", {1, 0, 0, 0.5f});
    EXPECT_EQ(m.color(), (Color{1, 0, 0, 0.5f}));
    // Written by the shortcut and read back by name, the reverse of the step before, so a separate
    // copy on either side would show.
    m.setColor({0, 1, 0, 1});
    EXPECT_EQ(m.getColor(Material::kColor), (Color{0, 1, 0, 1}));

    m.setTexture("_MainTex", road);
    m.setTexture("_DetailTex", stripes);
    EXPECT_EQ(m.mainTexture(), road);
    EXPECT_EQ(m.getTexture("_DetailTex"), stripes);

    m.setTextureOffset("_MainTex", {0, 0.75f});
    EXPECT_EQ(m.mainTextureOffset(), (Vec2{0, 0.75f}));
    EXPECT_EQ(m.getTextureOffset("_DetailTex"), (Vec2{0, 0})) << "each texture has its own offset";
    // One bad component discards the whole offset; the valid x is not taken on its own.
    m.setMainTextureOffset({0, std::numeric_limits<float>::quiet_NaN()});
    EXPECT_EQ(m.mainTextureOffset(), (Vec2{0, 0.75f})) << "a non-number offset is ignored";

    // Never-set properties read their defaults.
    EXPECT_EQ(m.getColor("_EmissionColor"), Color{});
    // Asked after the read above, so it also shows that reading a default does not store it.
    EXPECT_FALSE(m.hasColor("_EmissionColor"));
    EXPECT_EQ(m.getTexture("_BumpMap"), nullptr);
    // This texture has been given an image and an offset, yet its scale still reads as the default
    // of 1.
    EXPECT_EQ(m.getTextureScale("_MainTex"), (Vec2{1, 1}));
    EXPECT_EQ(m.getFloat("_Glossiness"), 0.f);
}

TEST(MeshRenderer, SharedMaterialsChangeTogetherAndAnOwnCopyAlone) {
    auto shared = std::make_shared<Material>("Paint", Color{1, 1, 1, 1});
    // Both renderers hold the same material object, so a change made through one is seen through
    // the other.
    MeshRenderer a(nullptr, shared), b(nullptr, shared);
    a.material()->setColor({1, 0, 0, 1});
    EXPECT_EQ(b.material()->color(), (Color{1, 0, 0, 1}));

    // The first call gives b a copy of its own, and from then on material() returns that copy. The
    // shared one stays red.
    b.ownMaterial().setColor({0, 0, 1, 1});
    EXPECT_EQ(shared->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(b.material()->color(), (Color{0, 0, 1, 1}));
    MeshRenderer copy(b);  // a spawned copy must not write into b's own material
    copy.ownMaterial().setColor({0, 1, 0, 1});
    EXPECT_EQ(b.material()->color(), (Color{0, 0, 1, 1}));
    b.setMaterial(shared);  // handing back a shared one: the next ownMaterial copies again
    b.ownMaterial().setColor({0, 0, 0, 1});
    // Had b still treated the material as its own after setMaterial, the black would have been
    // written into the shared one.
    EXPECT_EQ(shared->color(), (Color{1, 0, 0, 1}));
}

TEST(RenderSettings, EachSceneHasItsOwnSkyAndAmbientLight) {
    hvtest::TestEngine t([](Scene& s) {
        auto& rs = s.system<RenderSettings>();
        rs.setSkybox(Sky::make("DaySunny", {0.3f, 0.5f, 0.9f, 1}, {0.8f, 0.9f, 1, 1}, {0.4f, 0.4f, 0.4f, 1}));
        rs.setAmbientSkyColor({0.32f, 0.32f, 0.32f, 1});
    });
    EXPECT_EQ(t.scene().system<RenderSettings>().skyName(), "DaySunny");
    EXPECT_EQ(t.scene().system<RenderSettings>().ambientSkyColor(), (Color{0.32f, 0.32f, 0.32f, 1}));

    t.engine().scenes().registerScene("Other", [](Scene&) {});
    t.engine().scenes().load("Other");
    // The new scene is looked up after a frame has run. The settings are then fetched again
    // through t.scene(), because those read earlier belong to the scene before.
    t.frames(1);
    ASSERT_EQ(t.scene().name(), "Other");
    // A plain default object supplies the expected ambient colour, so the test does not repeat the
    // number.
    RenderSettings fresh;
    auto& rs = t.scene().system<RenderSettings>();
    EXPECT_EQ(rs.skybox(), nullptr);
    EXPECT_EQ(rs.skyName(), "");
    EXPECT_EQ(rs.ambientSkyColor(), fresh.ambientSkyColor());
}

TEST(RenderSettings, TrilightAmbientBlendsSkyEquatorAndGroundByTheNormal) {
    RenderSettings rs;
    rs.setAmbientSkyColor({1, 0, 0, 1});
    rs.setAmbientEquatorColor({0, 1, 0, 1});
    rs.setAmbientGroundColor({0, 0, 1, 1});
    // The argument is the upward part of the normal: 1 faces the sky, 0 is level, -1 faces the
    // ground. In between, neighbours mix in proportion, so 0.5 takes half of the sky's red and
    // half of the equator's green.
    EXPECT_EQ(rs.ambientFor(1), (Color{1, 0, 0, 1}));
    EXPECT_EQ(rs.ambientFor(0), (Color{0, 1, 0, 1}));
    EXPECT_EQ(rs.ambientFor(-1), (Color{0, 0, 1, 1}));
    EXPECT_EQ(rs.ambientFor(0.5f), (Color{0.5f, 0.5f, 0, 1}));
    rs.setAmbientMode(RenderSettings::AmbientMode::Flat);
    // In flat mode the sky colour serves each direction, even straight down.
    EXPECT_EQ(rs.ambientFor(-1), (Color{1, 0, 0, 1}));
}

TEST(Camera, MainPrefersTheTaggedCameraAndDrawOrderFollowsDepth) {
    hvtest::TestEngine t([](Scene& s) {
        // Created first and with the higher depth, so neither creation order nor depth alone would
        // give the results expected below.
        s.createObject("minimap").addComponent<Camera>().setDepth(5);
        auto& main = s.createObject("chase");
        main.setTag("MainCamera");
        main.addComponent<Camera>().setDepth(-1);
        auto& off = s.createObject("orbit");
        off.addComponent<Camera>().setEnabled(false);
    });
    Camera* chase = t.scene().find("chase")->getComponent<Camera>();
    Camera* minimap = t.scene().find("minimap")->getComponent<Camera>();
    EXPECT_EQ(Camera::main(t.scene()), chase);
    // Lowest depth first: -1, then 5. The disabled camera is left out.
    EXPECT_EQ(Camera::drawOrder(t.scene()), (std::vector<Camera*>{chase, minimap}));
    chase->setEnabled(false);
    // Once the tagged camera is disabled its tag no longer counts, and an enabled camera without
    // the tag takes over.
    EXPECT_EQ(Camera::main(t.scene()), minimap);
}

TEST(Texture, SizesAndPixelsAreChecked) {
    Texture tiny("tiny", 0, 9000);
    // Sizes are clamped into range, not refused: 0 becomes 1 and 9000 becomes the maximum.
    EXPECT_EQ(tiny.width(), 1);
    EXPECT_EQ(tiny.height(), Texture::kMaxSize);

    auto board = Texture::checker("board", 4, 2, {0, 0, 0, 1}, {1, 1, 1, 1});
    EXPECT_EQ(board->getPixel(0, 0), (Color{0, 0, 0, 1}));
    // The squares are two pixels wide, so x = 2 begins the next one. Moving two pixels in both
    // directions lands on the first colour again.
    EXPECT_EQ(board->getPixel(2, 0), (Color{1, 1, 1, 1}));
    EXPECT_EQ(board->getPixel(2, 2), (Color{0, 0, 0, 1}));
    // Outside the image a read gives transparent black; it does not wrap to the other edge.
    EXPECT_EQ(board->getPixel(-1, 0), (Color{0, 0, 0, 0}));

    auto before = board->version();
    // A 4 x 4 image needs 64 bytes. Any other length is refused before anything changes, so the
    // version must stay put.
    EXPECT_FALSE(board->setPixels(std::vector<std::uint8_t>(3)));
    EXPECT_EQ(board->version(), before);
    EXPECT_TRUE(board->setPixels(std::vector<std::uint8_t>(4 * 4 * 4, 255)));
    EXPECT_GT(board->version(), before);
}

TEST(Texture, MadeOnDemandOnlyWhenFirstReadAndGreyWhenTheMakerMisses) {
    int made = 0;
    auto art = Texture::onDemand("art", 2, 1, [&made](int w, int h) {
        ++made;
        return std::vector<std::uint8_t>(std::size_t(w * h * 4), 200);
    });
    EXPECT_EQ(art->width(), 2);
    EXPECT_EQ(made, 0) << "nothing is drawn until something reads it";
    int unread = 0;
    // The returned texture is dropped at the end of this statement, so the count below also covers
    // its destruction.
    Texture::onDemand("unread", 2, 2, [&unread](int w, int h) {
        ++unread;
        return std::vector<std::uint8_t>(std::size_t(w * h * 4));
    });
    EXPECT_EQ(unread, 0) << "art nobody looked at is not made as it goes";
    // Reading the pixels runs the maker: 2 x 1 pixels of 4 bytes each. The reads that follow use
    // the stored result.
    EXPECT_EQ(art->pixels().size(), 8u);
    EXPECT_EQ(art->pixels()[0], 200);
    art->getPixel(1, 0);
    EXPECT_EQ(made, 1) << "made once";

    // The maker returns 3 bytes where 16 are needed. The result is replaced by a full-size opaque
    // grey, so readers can still index each pixel.
    auto wrong = Texture::onDemand("wrong", 2, 2, [](int, int) { return std::vector<std::uint8_t>(3); });
    ASSERT_EQ(wrong->pixels().size(), 16u);
    EXPECT_NEAR(wrong->getPixel(1, 1).r, 0.5f, 0.01f);
    EXPECT_EQ(wrong->getPixel(1, 1).a, 1.f) << "a visible grey, not a hole";
}

TEST(Mesh, SetRefusesArraysThatDoNotFit) {
    Mesh m("tri");
    ASSERT_TRUE(m.set({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {}, {}, {0, 1, 2}));
    // The normal follows from the winding: (0, 0, 1) x (1, 0, 0) is (0, 1, 0). Swapping two
    // indices would turn it down.
    EXPECT_EQ(m.normals()[0], (Vec3{0, 1, 0})) << "computed when not given";
    EXPECT_EQ(m.colors().size(), 3u);
    struct Case {
        std::vector<Vec3> normals;
        std::vector<std::uint32_t> indices;
        const char* why;
    };
    // Each case breaks a single rule and keeps the rest valid, so a refusal can be put down to
    // that rule.
    const Case bad[] = {
        {{}, {0, 1, 3}, "an index past the last vertex"},
        {{}, {0, 1}, "indices not in threes"},
        {{{0, 1, 0}}, {0, 1, 2}, "one normal for three vertices"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(m.set({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, c.normals, {}, c.indices));
        EXPECT_EQ(m.triangleCount(), 1u) << "unchanged";
    }
}

// Every triangle of a convex mesh faces away from an inside point (the mean
// of its vertices, strictly inside), and its stored normals agree with its
// winding.
void expectClosedOutwardFaces(const Mesh& m) {
    const auto& v = m.vertices();
    Vec3 centre;
    for (Vec3 p : v) centre += p / float(v.size());
    const auto& idx = m.indices();
    // Without this an empty mesh would pass, since the loop below would have nothing to check.
    ASSERT_GT(idx.size(), 0u);
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        Vec3 a = v[idx[t]], b = v[idx[t + 1]], c = v[idx[t + 2]];
        Vec3 face = Vec3::cross(b - a, c - a).normalized();
        Vec3 mid = (a + b + c) / 3.f - centre;
        EXPECT_GT(Vec3::dot(face, mid), 0.f) << "triangle " << t / 3;
        // A limit of 0.99 allows about 8 degrees between the stored normal and the face, so this
        // helper suits flat-shaded meshes and would reject smoothed ones.
        EXPECT_GT(Vec3::dot(face, m.normals()[idx[t]]), 0.99f) << "triangle " << t / 3;
    }
}

TEST(MeshBuilder, PrimitivesHaveTheirSizeAndFaceOutward) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vec3 size;
        std::size_t triangles;
    };
    // The counts come from the shape: the cylinder has two triangles per side and one per side in
    // each cap, 8 x 4 = 32. The wedge has two triangular ends and three quads. The sphere has 8
    // triangles at each pole and two rings of 8 quads, 48 in all. A negative size must give the
    // same box, not one turned inside out.
    const Case cases[] = {
        {"box", MeshBuilder::box({2, 1, 4}), {2, 1, 4}, 12},
        {"negative box", MeshBuilder::box({-2, 1, 4}), {2, 1, 4}, 12},
        {"cylinder", MeshBuilder::cylinder(0.5f, 0.3f, 8), {1, 0.3f, 1}, 8 * 4},
        {"wedge", MeshBuilder::wedge({2, 1, 3}), {2, 1, 3}, 8},
        {"sphere", MeshBuilder::sphere(1, 8, 4), {2, 2, 2}, 8 * 2 + 8 * 2 * 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.mesh->triangleCount(), c.triangles);
        Vec3 size = c.mesh->bounds().size();
        EXPECT_NEAR(size.x, c.size.x, 1e-5f);
        EXPECT_NEAR(size.y, c.size.y, 1e-5f);
        EXPECT_NEAR(size.z, c.size.z, 1e-5f);
        expectClosedOutwardFaces(*c.mesh);
    }
    auto ground = MeshBuilder::plane(10, 20, {}, 4);
    EXPECT_EQ(ground->triangleCount(), 4u * 4u * 2u);
    for (Vec3 n : ground->normals()) EXPECT_EQ(n, Vec3::up());
}

TEST(MeshBuilder, CombinedPartsKeepTheirPlaceAndAMirroredPartStillFacesOut) {
    auto wheel = MeshBuilder::cylinder(0.5f, 0.3f, 8, {0.1f, 0.1f, 0.1f, 1});
    auto cab = MeshBuilder::box({2, 2, 2}, {1, 1, 1, 1});
    // The null part must be skipped without adding triangles.
    auto truck =
        MeshBuilder::combine("truck", {{cab.get(), {0, 1, 0}, {}, Vec3::one(), {1, 0, 0, 1}},
                                       {wheel.get(), {1.2f, 0.5f, 0}, Quat::euler(0, 0, 90), Vec3::one(), {}},
                                       {nullptr, {}, {}, Vec3::one(), {}}});
    EXPECT_EQ(truck->triangleCount(), cab->triangleCount() + wheel->triangleCount());
    EXPECT_EQ(truck->colors().front(), (Color{1, 0, 0, 1})) << "tinted";
    // Turned by 90 degrees about z, the wheel's axis lies along x, so half its height of 0.3
    // counts: 1.2 + 0.15 = 1.35, beyond the cab's edge at 1.
    EXPECT_NEAR(truck->bounds().max.x, 1.2f + 0.15f, 1e-5f);

    // Scaling one axis by -1 reverses the winding of each triangle, so combine has to turn them
    // back for the faces to look outward.
    auto mirrored = MeshBuilder::combine("left", {{cab.get(), {}, {}, {-1, 1, 1}, {}}});
    expectClosedOutwardFaces(*mirrored);
}

}  // namespace
}  // namespace hv
