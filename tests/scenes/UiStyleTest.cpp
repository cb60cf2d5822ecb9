// The style's captions read on every button: the shadow under the letters
// stands apart from them (dark under light letters, light under the dark
// letters on amber), never a second copy of the ink that blurs them.
#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "scenes/UiStyle.h"

namespace {

float brightness(hv::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

TEST(UiStyle, ACaptionsShadowStandsApartFromItsLetters) {
    using uistyle::Tone;
    for (Tone tone : {Tone::Primary, Tone::Secondary, Tone::Danger, Tone::Video, Tone::Glass}) {
        SCOPED_TRACE(int(tone));
        // As the menus make a big caption: a title first, then the button's ink.
        hv::Text t("Play", 30);
        t.setColor(uistyle::kLightText);
        uistyle::title(t);
        uistyle::caption(t, tone);
        EXPECT_EQ(t.color(), uistyle::textOn(tone));
        ASSERT_GT(t.shadow().a, 0.f) << "a title keeps its shadow";
        EXPECT_GT(std::abs(brightness(t.shadow()) - brightness(t.color())), 0.5f);
        EXPECT_EQ(t.shown(), "PLAY");
    }
    // A small caption has no shadow and gets none.
    hv::Text small("Owned", 16);
    uistyle::caption(small, Tone::Primary);
    EXPECT_EQ(small.shadow().a, 0.f);
}

}  // namespace
