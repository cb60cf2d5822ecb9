/*
 * Paints the full-screen house ad and the banner into an ImGui draw list, and tells which button
 * of the ad a point hits. AdLayout places everything on the canvas that fits the display, and the
 * results are scaled to display pixels before use. Painting and hit testing take their rectangles
 * from the same layout call, so given the same panel state and display, a button answers where it
 * is drawn. No state is kept between calls, and later shapes cover earlier ones, so the order of
 * painting matters.
 */
#include "platform/ui/gl/AdPanelPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/UiLayout.h"
#include "platform/ui/gl/IconPainter.h"
#include "platform/ui/gl/PackedColor.h"
#include "platform/ui/gl/ShapePainter.h"
#include "platform/ui/gl/UiFonts.h"
#include "platform/ui/gl/UiPainter.h"

namespace hv {

namespace {

// The interface's own finish, so that the house ads look like the game.
ImageStyle finish(float radius, float gloss, float shadow) {
    ImageStyle s;
    s.radius = radius;
    s.shade = 0.3f;
    s.gloss = gloss;
    s.outline = 1.5f;
    s.outlineColor = {1, 1, 1, 0.35f};
    s.shadow = shadow;
    return s;
}

void button(ImDrawList& list, const UiFonts& fonts, const UiRect& r, const char* label, Color fill, float k) {
    // Face first, then the ring, then the label, so that neither covers the words.
    ShapePainter::styled(list, r, finish(12, 0.6f, 4), fill, 1, k);
    // The only button on the screen has the focus.
    UiPainter::paintFocusRing(list, r, k);
    fonts.drawText(list, label, 24 * k, r, TextAnchor::MiddleCenter, IM_COL32(255, 255, 255, 255));
}

}  // namespace

AdPanelPainter::Layout AdPanelPainter::layout(const AdPanelState& panel, Vec2 d) {
    Layout l = AdLayout::panel(panel, UiLayout::canvasSizeFor(d));
    // Scaled in place through pointers to the layout's own members. A button of zero width stays
    // at zero, so the width tests that tell whether it is shown still work after scaling.
    for (UiRect* r : {&l.screen, &l.card, &l.skip, &l.close}) *r = UiLayout::toDisplay(*r, d);
    return l;
}

AdPanelPainter::Hit AdPanelPainter::hitTest(const AdPanelState& panel, Vec2 display, Vec2 p) {
    Layout l = layout(panel, display);
    // Close is tested before skip and would win if the two ever overlapped.
    if (l.close.width > 0 && l.close.contains(p)) return Hit::Close;
    if (l.skip.width > 0 && l.skip.contains(p)) return Hit::Skip;
    return Hit::None;
}

UiRect AdPanelPainter::bannerRect(const BannerState& b, Vec2 d) {
    return UiLayout::toDisplay(AdLayout::banner(b, UiLayout::canvasSizeFor(d)), d);
}

void AdPanelPainter::paintPanel(ImDrawList& list, const UiFonts& fonts, const AdPanelState& panel, Vec2 d) {
    float k = UiLayout::canvasScale(d);
    Layout l = layout(panel, d);
    // The backdrop is slightly translucent (alpha 246 to 250 of 255), so it does not quite hide
    // what was painted before it.
    ShapePainter::shaded(list, l.screen, 0, IM_COL32(14, 20, 40, 246), IM_COL32(4, 6, 12, 250));
    // The house ad itself: a warm card advertising the game, a truck over
    // its name.
    ShapePainter::styled(list, l.card, finish(24, 0.35f, 10), {0.96f, 0.6f, 0.14f, 1}, 1, k);
    const float side = l.card.height * 0.2f;
    IconPainter::paint(list, Glyph::Truck,
                       {l.card.x + (l.card.width - side) * 0.5f, l.card.y + l.card.height * 0.06f, side,
                        side},
                       {1, 1, 1, 1});
    UiRect title{l.card.x, l.card.y + l.card.height * 0.2f, l.card.width, l.card.height * 0.26f};
    fonts.drawText(list, "HAULVARN", 64 * k, title, TextAnchor::MiddleCenter, IM_COL32(255, 255, 255, 255));
    UiRect line{l.card.x, l.card.y + l.card.height * 0.45f, l.card.width, l.card.height * 0.15f};
    bool video = panel.kind == AdPanelKind::RewardedVideo;
    fonts.drawText(list,
                   video ? "Watch to the end to earn your reward" : "More trucks. More cargo. More roads.",
                   28 * k, line, TextAnchor::MiddleCenter, IM_COL32(255, 245, 230, 255));
    // The unit's name on one line along the card's top edge.
    UiRect tag{l.card.x + 16 * k, l.card.y + 12 * k, l.card.width - 32 * k, 28 * k};
    fonts.drawText(list, "Ad \xC2\xB7 " + panel.unit, 18 * k, tag, TextAnchor::UpperLeft,
                   IM_COL32(255, 255, 255, 190), false);
    if (!video) {
        // What the game offers, as three badges under the line.
        const Glyph offers[] = {Glyph::Truck, Glyph::Coin, Glyph::Star};
        const float bead = l.card.height * 0.2f, gap = bead * 0.6f;
        for (int i = 0; i < 3; ++i) {
            // Centres the row on the card. With a bead of 100 and a gap of 60, the left edges lie
            // at -210, -50 and 110 from the middle, and the last badge ends at 210.
            UiRect badge{l.card.x + l.card.width * 0.5f + (float(i) - 1.5f) * bead + (float(i) - 1) * gap,
                         l.card.y + l.card.height * 0.66f, bead, bead};
            ShapePainter::styled(list, badge, finish(1000, 0, 4), {0.55f, 0.2f, 0.06f, 1}, 1, k);
            // The icon takes the middle 60% of the badge, with a margin of 20% on each side.
            UiRect mark{badge.x + bead * 0.2f, badge.y + bead * 0.2f, bead * 0.6f, bead * 0.6f};
            IconPainter::paint(list, offers[i], mark, {1, 0.86f, 0.4f, 1});
        }
    }
    if (video) {
        // Time past the end counts as zero. Rounding up shows 4.2 seconds as 5, and keeps the
        // count at 1 until the time is really over, so "Reward in 0 s" never appears.
        float secs = std::max(0.f, panel.secondsLeft);
        std::string count =
            secs > 0 ? "Reward in " + std::to_string(int(std::ceil(secs))) + " s" : "Reward earned";
        UiRect cr{l.card.x, l.card.y + l.card.height * 0.66f, l.card.width, l.card.height * 0.16f};
        fonts.drawText(list, count, 36 * k, cr, TextAnchor::MiddleCenter, IM_COL32(255, 255, 255, 255));
    }
    // The same width test as in hitTest, so a button that is not drawn cannot be hit either.
    if (l.skip.width > 0) button(list, fonts, l.skip, "Skip \xE2\x86\x92", {0.2f, 0.46f, 0.86f, 1}, k);
    if (l.close.width > 0)
        button(list, fonts, l.close, video ? "Finish" : "Close \xE2\x9C\x93", {0.2f, 0.66f, 0.34f, 1}, k);
}

void AdPanelPainter::paintBanner(ImDrawList& list, const UiFonts& fonts, const BannerState& b, Vec2 d) {
    UiRect r = bannerRect(b, d);
    // An empty rectangle means there is nothing to paint.
    if (r.width <= 0 || r.height <= 0) return;
    float k = UiLayout::canvasScale(d);
    ShapePainter::styled(list, r, finish(std::min(10.f, r.height * 0.3f), 0.5f, 0),
                         {0.2f, 0.46f, 0.86f, 0.95f}, 1, k);
    // A strip has the truck before its words, a tall one over them.
    const bool tall = r.height > r.width * 0.5f;
    const float side = tall ? r.height * 0.36f : r.height * 0.6f;
    UiRect icon = tall ? UiRect{r.x + (r.width - side) * 0.5f, r.y + r.height * 0.14f, side, side}
                       : UiRect{r.x + side * 0.4f, r.y + (r.height - side) * 0.5f, side, side};
    IconPainter::paint(list, Glyph::Truck, icon, {1, 0.78f, 0.22f, 1});
    // In a strip the words are centred on the whole banner, not on the space the icon leaves.
    UiRect words = tall ? UiRect{r.x, r.y + r.height * 0.56f, r.width, r.height * 0.3f} : r;
    // The size is capped at half the height of the words' box, so a low banner shrinks its text: a
    // strip 30 high at scale 1 gets 15 instead of 22.
    fonts.drawText(list, "Haulvarn \xC2\xB7 house ad", std::min(22 * k, words.height * 0.5f), words,
                   TextAnchor::MiddleCenter, IM_COL32(255, 255, 255, 255));
}

}  // namespace hv
