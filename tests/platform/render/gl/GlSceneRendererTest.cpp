// The GL backend's 3D pass, checked on pixels of offscreen frames: the sky,
// lights, materials, water, weather, the truck's shadow, cameras and
// screenshots. Expectations are orderings and regions, never exact images.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "TestEngine.h"
#include "TestFiles.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshInstances.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Sky.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlTestFrame.h"

namespace hv {
namespace {

using hvtest::Frame;

float luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// A camera 2 m up at z = -10 looking along +Z, level.
Camera& addCamera(Scene& s, Vec3 at = {0, 2, -10}, Vec3 euler = {}) {
    auto& o = s.createObject("camera");
    o.setTag("MainCamera");
    o.transform().setPosition(at);
    o.transform().setEulerAngles(euler);
    return o.addComponent<Camera>();
}

// Hands back the new object so that a caller can go on to tag it or reach its components, as the
// truck and the box behind the camera need. One material may be given to several meshes.
GameObject& addMesh(Scene& s, const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                    Vec3 at) {
    auto& o = s.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    return o;
}

// Keeps every ambient channel at 0.08 or less, so that a lamp's share of the light stands out
// clearly against it.
void setNightAmbient(RenderSettings& rs) {
    rs.setAmbientSkyColor({0.05f, 0.05f, 0.08f, 1});
    rs.setAmbientEquatorColor({0.04f, 0.04f, 0.06f, 1});
    rs.setAmbientGroundColor({0.02f, 0.02f, 0.03f, 1});
}

// Stops at row 300, 60 rows short of the middle of a 720-row frame, so the mean keeps clear of the
// centre line.
const UiRect kUpperHalf{0, 0, 1280, 300};

TEST(GlSceneRenderer, DaySkyIsBrighterAndBluerThanNightSky) {
    // The macro declares `gl` and returns from the test body when there is no context, so it has
    // to come before the lambdas that capture `gl` and cannot sit inside one that returns a value.
    HV_REQUIRE_GL(gl);
    auto render = [&](std::shared_ptr<Sky> sky) {
        // Each call builds its own engine and scene, while the backend is shared by all of them.
        // The mean is worked out from pixels already read back, so nothing of the scene is needed
        // once it returns.
        hvtest::TestEngine t([&](Scene& s) {
            addCamera(s, {0, 2, -10}, {-15, 0, 0});  // tilted up at the sky
            s.system<RenderSettings>().setSkybox(sky);
        });
        return hvtest::drawFrame(*gl, t.scene()).mean(kUpperHalf);
    };
    auto day = Sky::make("Day", {0.3f, 0.55f, 0.9f, 1}, {0.75f, 0.85f, 0.95f, 1}, {0.4f, 0.4f, 0.38f, 1});
    auto night =
        Sky::make("Night", {0.02f, 0.03f, 0.08f, 1}, {0.08f, 0.1f, 0.16f, 1}, {0.03f, 0.03f, 0.03f, 1});
    night->stars = 1;
    Color d = render(day), n = render(night);
    // The margin sits below the gap between the colours given: the darker of the day sky's first
    // two has a luminance of about 0.52, the brighter of the night's first two about 0.10.
    EXPECT_GT(luminance(d), luminance(n) + 0.3f);
    // In the first two colours blue leads red by 0.6 and 0.2 by day, but by only 0.06 and 0.08 at
    // night, so the order holds however the two are blended.
    EXPECT_GT(d.b - d.r, n.b - n.r) << "the day sky's blue leads its red by more";
    EXPECT_GT(d.b, d.r) << "the day sky is blue, not just bright";
}

// What lies past the draw distance is left out (the fog has hidden it):
// low graphics sees less far than high.
TEST(GlSceneRenderer, MeshesPastTheDrawDistanceAreLeftOut) {
    HV_REQUIRE_GL(gl);
    auto drawn = [&](RenderSettings::Quality q) {
        hvtest::TestEngine t([&](Scene& s) {
            // The far plane is set well past both boxes, so that it cannot be what removes one of
            // them; only the draw distance is left to do so.
            addCamera(s).setClipPlanes(0.3f, 2000);
            auto mat = std::make_shared<Material>("box", Color{1, 0, 0, 1});
            // From the camera at z = -10 the box centres are 160 m and 510 m away, one on each
            // side of the low limit of 320 m and both inside 700 m. They lie on the same axis, so
            // the near box hides the far one; that is why the test counts draw calls and not
            // pixels.
            for (float z : {150.f, 500.f}) addMesh(s, "box", MeshBuilder::box({20, 20, 20}), mat, {0, 2, z});
            s.system<RenderSettings>().setQuality(q);
        });
        hvtest::drawFrame(*gl, t.scene());
        return gl->sceneStats().drawCalls;
    };
    EXPECT_EQ(drawn(RenderSettings::Quality::High), 2) << "both within 700 m";
    EXPECT_EQ(drawn(RenderSettings::Quality::Low), 1) << "only the near one within 320 m";
}

TEST(GlSceneRenderer, MeshIsDrawnInItsMaterialColourAndCulledBehindTheCamera) {
    HV_REQUIRE_GL(gl);
    hvtest::TestEngine t([](Scene& s) {
        auto& cam = addCamera(s);
        cam.setClearFlags(Camera::Clear::SolidColor);
        cam.setBackgroundColor({0, 0, 0, 1});
        addMesh(s, "ahead", MeshBuilder::box({4, 4, 1}), std::make_shared<Material>("red", Color{1, 0, 0, 1}),
                {0, 2, 0});
        auto& behind = addMesh(s, "behind", MeshBuilder::box({40, 40, 1}),
                               std::make_shared<Material>("green", Color{0, 1, 0, 1}), {0, 2, -20});
        // Unlit, so that if this box were drawn it would show in full green whatever the lights
        // do, and could not pass for a dark background.
        behind.getComponent<MeshRenderer>()->material()->setShading(Material::Shading::Unlit);
        auto& sun = s.createObject("sun");
        sun.transform().setEulerAngles({0, 0, 0});  // shining along +Z, onto the box's back
        sun.addComponent<Light>(Light::Type::Directional);
    });
    Frame f = hvtest::drawFrame(*gl, t.scene());
    // The camera is level at the box's own height and x, so the box's middle falls on the middle
    // of the 1280 by 720 frame. The corner pixel is clear of the box and should hold the black
    // clear colour.
    Color centre = f.at(640, 360), corner = f.at(20, 20);
    EXPECT_GT(centre.r, 0.15f) << "the box shows, lit by the ambient light";
    EXPECT_LT(centre.g, 0.05f);
    EXPECT_LT(centre.b, 0.05f);
    EXPECT_LT(luminance(corner), 0.02f) << "nothing behind the camera is drawn";
}

// An unlit material showing a two-cell checker, and the probe inside the
// upper-left cell of an 8 m wall seen from 10 m.
std::shared_ptr<Material> checkerMaterial() {
    auto checker = Texture::checker("checker", 8, 2, {1, 1, 1, 1}, {0, 0, 0, 1});
    // Point filtering keeps the edge between cells hard. Blended texels would pull the probe
    // towards grey and narrow the gap that the tests want to be above 0.8.
    checker->setFilter(Texture::Filter::Point);
    auto mat = std::make_shared<Material>("wall");
    mat->setShading(Material::Shading::Unlit);
    mat->setMainTexture(checker);
    return mat;
}
// Covers columns 560 to 619 and rows 280 to 339, which leaves 20 pixels between it and the centre
// lines at 640 and 360 where the cells meet.
const UiRect kCheckerProbe{560, 280, 60, 60};

// Gives a value near 1 or near 0 according to which checker cell fills the probe, since the
// material is unlit and the wall is centred on the camera's axis. Callers compare two results, so
// it does not matter which colour comes first.
float wallProbe(GlRenderBackend& gl, std::shared_ptr<Mesh> wall, std::shared_ptr<Material> mat) {
    hvtest::TestEngine t([&](Scene& s) {
        addCamera(s, {0, 0, -10});
        addMesh(s, "wall", std::move(wall), mat, {0, 0, 0});
    });
    return luminance(hvtest::drawFrame(gl, t.scene()).mean(kCheckerProbe));
}

TEST(GlSceneRenderer, TextureOffsetMovesTheTexture) {
    HV_REQUIRE_GL(gl);
    // An offset of half the texture swaps the colours at the centre.
    auto mat = checkerMaterial();
    float before = wallProbe(*gl, MeshBuilder::box({8, 8, 0.1f}), mat);
    // Changes the very material that the first probe has drawn, so the second probe also shows
    // that a later change to a material reaches the screen.
    mat->setMainTextureOffset({0.5f, 0});
    float after = wallProbe(*gl, MeshBuilder::box({8, 8, 0.1f}), mat);
    EXPECT_GT(std::fabs(before - after), 0.8f) << before << " -> " << after;
}

TEST(GlSceneRenderer, TextureFollowsTheMeshsOwnCoordinates) {
    HV_REQUIRE_GL(gl);
    // The same wall twice: projected, and with coordinates that run the
    // texture the other way across; the checker's cells swap sides.
    auto projected = MeshBuilder::box({8, 8, 0.1f});
    auto mirrored = std::make_shared<Mesh>("mirrored");
    std::vector<Vec2> uv = projected->uvs();
    // Mirrors the texture across: a point at 0.25, in one cell, moves to 0.75, in the other.
    // Positions, normals, colours and indices are passed on unchanged, so a difference in the
    // probe can come only from these coordinates.
    for (Vec2& c : uv) c.x = 1 - c.x;
    mirrored->set(projected->vertices(), projected->normals(), projected->colors(), projected->indices(), uv);
    auto mat = checkerMaterial();
    EXPECT_GT(std::fabs(wallProbe(*gl, projected, mat) - wallProbe(*gl, mirrored, mat)), 0.8f);
}

TEST(GlSceneRenderer, InstancesDrawInOneCallWithTheirTintsAndThoseOutOfViewAreLeftOut) {
    HV_REQUIRE_GL(gl);
    auto mat = std::make_shared<Material>("posts");
    mat->setShading(Material::Shading::Unlit);
    MeshInstances* posts = nullptr;
    hvtest::TestEngine t([&](Scene& s) {
        auto& cam = addCamera(s, {0, 0, -10});
        cam.setClearFlags(Camera::Clear::SolidColor);
        cam.setBackgroundColor({0, 0, 0, 1});
        auto& row = s.createObject("row");
        posts = &row.addComponent<MeshInstances>(MeshBuilder::box({1, 1, 1}), mat);
        posts->add({-3, 0, 0}, Quat::identity(), {1, 2, 1}, {1, 0, 0, 1});
        posts->add({3, 0, 0}, Quat::euler(0, 45, 0), {1, 2, 1}, {0, 0, 1, 1});
        // Placed on x = 0, so it is in line with the camera but on the wrong side of it. It takes
        // the default turn, scale and tint.
        posts->add({0, 0, -40});  // behind the camera
    });
    Frame f = hvtest::drawFrame(*gl, t.scene());
    const auto& stats = gl->sceneStats();
    EXPECT_EQ(stats.drawCalls, 1);
    // A box is 12 triangles, two for each of six faces, so two visible posts make 24; drawing all
    // three would make 36.
    EXPECT_EQ(stats.triangles, 2 * 12) << "the instance behind the camera is not drawn";
    // The camera sees +X to the right: the red post on the left of centre.
    auto column = [&](int x) { return f.mean({float(x - 5), 340, 10, 40}); };
    // Each sample is 10 pixels wide and 40 high around row 360, small enough to fall wholly within
    // a post or wholly within the gap between them.
    Color left = column(640 - 200), right = column(640 + 200), middle = column(640);
    EXPECT_GT(left.r, 0.9f);
    EXPECT_LT(left.b, 0.1f);
    EXPECT_GT(right.b, 0.9f);
    EXPECT_LT(right.r, 0.1f);
    EXPECT_LT(luminance(middle), 0.02f);
}

TEST(GlSceneRenderer, PointLightBrightensTheGroundUnderItAtNight) {
    HV_REQUIRE_GL(gl);
    auto render = [&](bool lampOn) {
        hvtest::TestEngine t([&](Scene& s) {
            addCamera(s, {0, 6, -14}, {25, 0, 0});
            setNightAmbient(s.system<RenderSettings>());
            addMesh(s, "ground", MeshBuilder::plane(60, 60, {0.6f, 0.6f, 0.6f, 1}, 30),
                    std::make_shared<Material>("ground"), {0, 0, 0});
            auto& lamp = s.createObject("lamp");
            lamp.transform().setPosition({0, 4, 0});
            auto& l = lamp.addComponent<Light>(Light::Type::Point, Color{1, 0.9f, 0.7f, 1}, 1.5f);
            // The lamp hangs 4 m up, so a range of 12 m reaches the ground out to about 11.3 m
            // from its foot (the root of 144 - 16).
            l.setRange(12);
            // The lamp is present in both scenes and only switched off in one, so the two frames
            // differ by its light and nothing else.
            l.setEnabled(lampOn);
        });
        return hvtest::drawFrame(*gl, t.scene());
    };
    Frame off = render(false), on = render(true);
    // Where the ground under the lamp shows, and far off to the side.
    Vec2 under{640, 400};
    // The camera is 6 m up and pitched 25 degrees down, so the middle of the view meets the ground
    // about 12.9 m ahead, near z = -1 and close to the lamp's foot. This pixel is a little below
    // that.
    float litUnder = luminance(on.at(int(under.x), int(under.y)));
    EXPECT_GT(litUnder, luminance(off.at(int(under.x), int(under.y))) + 0.2f);
    // Comparing with the unlit frame rules out the ambient light; comparing with another place in
    // the same frame rules out a lamp that brightens all the ground alike.
    EXPECT_GT(litUnder, luminance(on.at(40, 700)) + 0.2f) << "the light falls off with distance";
}

TEST(GlSceneRenderer, WaterRipplesWithTimeWhileOtherSurfacesStayStill) {
    HV_REQUIRE_GL(gl);
    auto moves = [&](Material::Shading shading) {
        hvtest::TestEngine t([&](Scene& s) {
            addCamera(s, {0, 4, -12}, {20, 0, 0});
            auto mat = std::make_shared<Material>("surface", Color{0.15f, 0.38f, 0.62f, 0.85f});
            mat->setShading(shading);
            addMesh(s, "surface", MeshBuilder::plane(40, 40, {}, 20), mat, {0, 0, 0});
            auto& sun = s.createObject("sun");
            sun.transform().setEulerAngles({40, 180, 0});  // towards the camera, for glints
            sun.addComponent<Light>(Light::Type::Directional);
        });
        // Both frames come from one scene and each moves time on by half a second. Only the change
        // between them is used, because the backend is shared and may already have been drawing
        // for other tests.
        Frame a = hvtest::drawFrame(*gl, t.scene(), 0.5f);
        Frame b = hvtest::drawFrame(*gl, t.scene(), 0.5f);
        // Looks at rows 400 to 719 only, where the surface lies in view. The tolerance of 2 levels
        // is tighter than the default 8, so that slight movement counts too.
        return a.differing(b, {0, 400, 1280, 320}, 2);
    };
    EXPECT_GT(moves(Material::Shading::Water), 1000);
    // The lit surface is the control: not one pixel may change, which shows that the count for
    // water comes from its shading and not from noise between frames.
    EXPECT_EQ(moves(Material::Shading::Lit), 0);
}

TEST(GlSceneRenderer, RainFallsWhilePlayingAndGoesWhenCleared) {
    HV_REQUIRE_GL(gl);
    ParticleEmitter* rain = nullptr;
    hvtest::TestEngine t([&](Scene& s) {
        auto& cam = addCamera(s);
        cam.setClearFlags(Camera::Clear::SolidColor);
        cam.setBackgroundColor({0, 0, 0, 1});
        auto& sky = s.createObject("rain");
        sky.transform().setPosition({0, 2, 0});
        rain = &sky.addComponent<ParticleEmitter>(ParticleEmitter::Kind::Rain);
        rain->setColor({1, 1, 1, 1});
    });
    const UiRect all{0, 0, 1280, 720};
    Frame dry;
    // An all-zero frame stands for the black clear colour without drawing one. Its alpha is 0 as
    // well, which does no harm because `differing` compares only red, green and blue.
    dry.width = 1280, dry.height = 720, dry.rgba.assign(1280 * 720 * 4, 0);
    Frame wet = hvtest::drawFrame(*gl, t.scene(), 1 / 60.f);
    EXPECT_GT(wet.differing(dry, all, 20), 500) << "streaks all over the view from the first frame";
    rain->clear();
    // Time moves on again after the clear, so an emitter that dropped its streaks but went on
    // making new ones would fail here.
    Frame cleared = hvtest::drawFrame(*gl, t.scene(), 1 / 60.f);
    EXPECT_EQ(cleared.differing(dry, all, 20), 0);
}

TEST(GlSceneRenderer, PlayerTruckCastsASunShadowOnlyWhenTheSunCastsShadows) {
    HV_REQUIRE_GL(gl);
    auto groundUnderTruck = [&](bool shadows) {
        hvtest::TestEngine t([&](Scene& s) {
            addCamera(s, {0, 12, -12}, {45, 0, 0});
            addMesh(s, "ground", MeshBuilder::plane(60, 60, {0.8f, 0.8f, 0.8f, 1}, 4),
                    std::make_shared<Material>("ground"), {0, 0, 0});
            // The box spans x from -1 to 1 and y from 0.5 to 2.5. With the sun 60 degrees high,
            // its top edge throws a shadow about 1.44 m past its side (2.5 / tan 60), to roughly x
            // = 2.44. The camera, 12 m up and 12 m back at 45 degrees, looks straight at the
            // origin, so that strip lies just right of the centre.
            auto& truck = addMesh(s, "truck", MeshBuilder::box({2, 2, 4}),
                                  std::make_shared<Material>("truck", Color{1, 0, 0, 1}), {0, 1.5f, 0});
            truck.setTag("Player");
            auto& sun = s.createObject("sun");
            sun.transform().setEulerAngles({60, 90, 0});  // high, from the -X side: shadow to +X
            sun.addComponent<Light>(Light::Type::Directional).setShadows(shadows);
        });
        // Ground just beside the truck's right side, away from the sun.
        return luminance(hvtest::drawFrame(*gl, t.scene()).mean({692, 320, 16, 60}));
    };
    EXPECT_LT(groundUnderTruck(true), groundUnderTruck(false) - 0.1f);
}

TEST(GlSceneRenderer, CamerasDrawByDepthIntoTheirViewports) {
    HV_REQUIRE_GL(gl);
    hvtest::TestEngine t([](Scene& s) {
        auto& main = addCamera(s);
        main.setClearFlags(Camera::Clear::SolidColor);
        main.setBackgroundColor({1, 0, 0, 1});
        auto& o = s.createObject("inset");
        auto& inset = o.addComponent<Camera>();
        inset.setDepth(1);
        inset.setClearFlags(Camera::Clear::SolidColor);
        inset.setBackgroundColor({0, 0, 1, 1});
        // In pixels this is columns 640 to 1279 and rows 0 to 359, with y counted down from the
        // top, so (960, 180) is its middle.
        inset.setViewport({0.5f, 0, 0.5f, 0.5f});  // the top-right quarter
    });
    Frame f = hvtest::drawFrame(*gl, t.scene());
    EXPECT_GT(f.at(960, 180).b, 0.9f) << "the higher camera's viewport, top right";
    EXPECT_GT(f.at(320, 180).r, 0.9f);
    // This pixel would be blue if the viewport's y were counted from the bottom.
    EXPECT_GT(f.at(960, 540).r, 0.9f) << "below the viewport the first camera shows";
}

TEST(GlSceneRenderer, ACameraALaterOneClearsOverWhollyIsNotDrawn) {
    HV_REQUIRE_GL(gl);
    hvtest::TestEngine t([](Scene& s) {
        addCamera(s).setClearFlags(Camera::Clear::SolidColor);
        auto inset = [&](float depth, Camera::Clear clear, Color bg, Camera::Viewport vp) {
            auto& cam = s.createObject("inset").addComponent<Camera>();
            cam.setDepth(depth);
            cam.setClearFlags(clear);
            cam.setBackgroundColor(bg);
            cam.setViewport(vp);
        };
        inset(1, Camera::Clear::SolidColor, {0, 0, 1, 1}, {0.5f, 0, 0.5f, 0.5f});  // under the next one
        inset(2, Camera::Clear::SolidColor, {0, 1, 0, 1}, {0.5f, 0, 0.5f, 0.5f});
        // Over part of it, clearing depth alone: what lies under still shows.
        inset(3, Camera::Clear::DepthOnly, {1, 0, 0, 1}, {0.6f, 0.1f, 0.2f, 0.2f});
    });
    Frame f = hvtest::drawFrame(*gl, t.scene());
    // Four cameras exist. The one at depth 1 has the same viewport as the one at depth 2, whose
    // solid clear would paint over all of it, so it is skipped. The main view stays because the
    // insets cover only part of it.
    EXPECT_EQ(gl->sceneStats().cameras, 3) << "the main view and the two insets left showing";
    // The depth-only inset covers columns 768 to 1023 and rows 72 to 215, so this pixel lies
    // inside it. Green here also shows that its red background was not painted.
    EXPECT_GT(f.at(960, 180).g, 0.9f) << "the higher inset's clear";
    EXPECT_LT(f.at(960, 180).b, 0.1f);
}

TEST(GlRenderBackend, ScreenshotIsAPngOfTheFrame) {
    HV_REQUIRE_GL(gl);
    hvtest::TestEngine t([](Scene& s) {
        auto& cam = addCamera(s);
        cam.setClearFlags(Camera::Clear::SolidColor);
        cam.setBackgroundColor({0, 1, 0, 1});
    });
    auto file = hvtest::freshDir("shot") / "sub" / "frame.png";
    // A link where older versions put the half-written image: what it
    // points at is never written.
    auto victim = hvtest::freshDir("shot-victim") / "victim";
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the screenshot is taken.
    std::ofstream(victim) << "precious";
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::create_symlink(victim, file.string() + ".part");
    std::string error;
    ASSERT_TRUE(gl->screenshot(t.scene(), file, error)) << error;
    EXPECT_EQ(testfiles::slurp(victim), "precious");
    int w = 0, h = 0, n = 0;
    // Asks for four channels whatever the file holds, so the pixel offsets below can count on 4
    // bytes a pixel.
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // The middle pixel starts at byte (360 * 1280 + 640) * 4 = 1845760, and green is the byte
    // after red. The value can be exact because PNG is lossless and the clear colour is full
    // green.
    EXPECT_EQ(px[(360 * 1280 + 640) * 4 + 1], 255);
    EXPECT_EQ(px[(360 * 1280 + 640) * 4 + 0], 0);
    stbi_image_free(px);
    EXPECT_TRUE(AtomicFile::leftovers(file).empty()) << "no half-written file left";
}

TEST(GlRenderBackend, ScreenshotIntoAnUnwritablePlaceFailsWithAReason) {
    HV_REQUIRE_GL(gl);
    hvtest::TestEngine t([](Scene& s) { addCamera(s); });
    auto dir = hvtest::freshDir("shot-fail");
    auto blocker = dir / "file";
    { std::ofstream(blocker) << "x"; }
    std::string error;
    // The path goes through an ordinary file as if it were a directory, so it cannot be created
    // even by a user whom file permissions do not stop.
    EXPECT_FALSE(gl->screenshot(t.scene(), blocker / "frame.png", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace hv
