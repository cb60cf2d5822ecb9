// Styled shapes kept as images: an image looks like the shape drawn as
// outlines, is made only for a shape that holds still, and the images stay
// within their budget without letting go of one in use.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlTestFrame.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTestScene.h"
#include "platform/ui/gl/ShapeImages.h"

namespace hv {
namespace {

ImageStyle buttonStyle() {
    ImageStyle s;
    s.radius = 18;
    s.shade = 0.35f;
    s.gloss = 0.7f;
    s.outline = 2;
    s.outlineColor = {1, 0.9f, 0.5f, 0.8f};
    s.shadow = 8;
    return s;
}

TEST(ShapeImages, AnImageLooksLikeTheShapeDrawnAsOutlines) {
    HV_REQUIRE_GL(gl);
    const UiRect body{300, 200, 400, 120};
    const Color blue{0.2f, 0.45f, 0.9f, 1};
    const Color backdrop{0.3f, 0.5f, 0.25f, 1};  // the shadow and the corners show over it
    Vec2 origin;
    std::shared_ptr<Texture> image =
        ShapeImages::draw(int(body.width), int(body.height), buttonStyle(), blue, 1, &origin);
    auto scene = [&](bool asImage) {
        return [=](Scene& s) {
            auto& ui = hvtest::canvas(s, "ui");
            hvtest::element(s, "back", ui, {0, 0, 1280, 720}).addComponent<Image>(backdrop);
            if (asImage) {
                UiRect at{body.x - origin.x, body.y - origin.y, float(image->width()),
                          float(image->height())};
                hvtest::element(s, "shape", ui, at).addComponent<Image>().setTexture(image);
            } else {
                hvtest::element(s, "shape", ui, body).addComponent<Image>(blue).setStyle(buttonStyle());
            }
        };
    };
    auto drawn = [&](bool asImage) {
        hvtest::TestEngine t(scene(asImage));
        return hvtest::drawFrame(*gl, t.scene());
    };
    const hvtest::Frame a = drawn(false), b = drawn(true);

    const UiRect around{body.x - 20, body.y - 20, body.width + 40, body.height + 40};
    // Edges are smoothed a little differently; the shape, its shading,
    // gloss, outline and shadow are the same.
    EXPECT_LT(a.differing(b, around, 24), int(around.width * around.height * 0.03f));
    const struct {
        const char* what;
        UiRect where;
    } parts[] = {
        {"gloss", {body.x + 40, body.y + 12, body.width - 80, 20}},
        {"foot", {body.x + 40, body.y + body.height - 24, body.width - 80, 16}},
        {"shadow", {body.x + 40, body.y + body.height + 2, body.width - 80, 4}},
        {"corner", {body.x, body.y, 3, 3}},
    };
    for (const auto& p : parts) {
        Color x = a.mean(p.where), y = b.mean(p.where);
        EXPECT_NEAR(x.r, y.r, 0.03f) << p.what;
        EXPECT_NEAR(x.g, y.g, 0.03f) << p.what;
        EXPECT_NEAR(x.b, y.b, 0.03f) << p.what;
    }
    // And the parts are what they are: a darker foot, a shadow darker than
    // the backdrop, a corner cut round to the backdrop.
    EXPECT_LT(b.mean(parts[1].where).b, b.mean(parts[0].where).b - 0.1f);
    EXPECT_LT(b.mean(parts[2].where).g, backdrop.g - 0.05f);
    EXPECT_NEAR(b.mean(parts[3].where).g, backdrop.g, 0.03f);
}

TEST(ShapeImages, OnlyAShapeThatHoldsStillIsMadeAnImage) {
    ShapeImages shapes;
    const ImageStyle style = buttonStyle();
    const Color c{0.2f, 0.45f, 0.9f, 1};
    const UiRect still{100.4f, 50.6f, 200, 60};
    shapes.beginFrame();
    EXPECT_FALSE(shapes.find(still, style, c, 1).image) << "asked for the first time";
    shapes.beginFrame();
    ShapeImages::Placed p = shapes.find(still, style, c, 1);
    ASSERT_TRUE(p.image) << "asked on two frames running";
    // Placed on whole pixels, the body where the shape is.
    EXPECT_EQ(p.at.x, std::round(p.at.x));
    EXPECT_GT(p.at.width, still.width);
    shapes.beginFrame();
    EXPECT_EQ(shapes.find(still, style, c, 1).image, p.image) << "kept, not made again";

    // Growing every frame: never an image, and nothing piles up.
    for (int i = 0; i < 50; ++i) {
        shapes.beginFrame();
        shapes.find(still, style, c, 1);
        EXPECT_FALSE(shapes.find({10, 300, 40.f + float(i), 40}, style, c, 1).image) << i;
    }
    EXPECT_LE(shapes.size(), 3u) << "the still one, this frame's and the last frame's size";
    // A long thin strip wider than an image can be stays outlines.
    for (int i = 0; i < 2; ++i) {
        shapes.beginFrame();
        EXPECT_FALSE(shapes.find({0, 0, float(Texture::kMaxSize), 8}, style, c, 1).image);
    }
    // Another colour (a button lit under the pointer) is another image.
    shapes.beginFrame();
    shapes.find(still, style, {0.4f, 0.6f, 1, 1}, 1);
    shapes.beginFrame();
    EXPECT_NE(shapes.find(still, style, {0.4f, 0.6f, 1, 1}, 1).image, p.image);
    // Not asked for a while: let go.
    for (int i = 0; i <= ShapeImages::kKeepFrames + 1; ++i) shapes.beginFrame();
    EXPECT_EQ(shapes.size(), 0u);
    EXPECT_EQ(shapes.pixels(), 0);
}

TEST(ShapeImages, TheImagesKeepToTheirBudgetAndNeverDropOneInUse) {
    ShapeImages shapes;
    const ImageStyle style = buttonStyle();
    const Color c{0.8f, 0.3f, 0.2f, 1};
    // Each about a sixth of the budget; in turn they fill it.
    const int side = int(std::sqrt(double(ShapeImages::kBudgetPixels) / 6));
    auto shape = [&](int i) { return UiRect{0, 0, float(side), float(side + i)}; };
    auto show = [&](std::initializer_list<int> which) {
        int made = 0;
        for (int frame = 0; frame < 12; ++frame) {
            shapes.beginFrame();
            made = 0;
            for (int i : which) made += shapes.find(shape(i), style, c, 1).image ? 1 : 0;
        }
        return made;
    };
    EXPECT_EQ(show({0, 1, 2, 3}), 4) << "a screen that fits";
    EXPECT_LE(shapes.pixels(), ShapeImages::kBudgetPixels);
    // A new screen: the old one's images go, least recent first, to make room.
    EXPECT_EQ(show({4, 5, 6, 7}), 4);
    EXPECT_LE(shapes.pixels(), ShapeImages::kBudgetPixels);
    // More at once than fit: those in use stay, the rest are drawn as
    // outlines, every frame the same (nothing is made and dropped in turn).
    int made = show({10, 11, 12, 13, 14, 15, 16, 17});
    EXPECT_GE(made, 4);
    EXPECT_LT(made, 8);
    EXPECT_LE(shapes.pixels(), ShapeImages::kBudgetPixels);
    std::size_t images = 0;
    shapes.beginFrame();
    for (int i = 10; i <= 17; ++i) images += shapes.find(shape(i), style, c, 1).image ? 1 : 0;
    EXPECT_EQ(int(images), made);
}

}  // namespace
}  // namespace hv
