#include "platform/ui/gl/AdPanelPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/UiLayout.h"
#include "platform/ui/gl/UiFonts.h"
#include "platform/ui/gl/UiPainter.h"

namespace hv {

namespace {

ImVec2 lo(const UiRect& r) { return ImVec2(r.x, r.y); }
ImVec2 hi(const UiRect& r) { return ImVec2(r.x + r.width, r.y + r.height); }

void button(ImDrawList& list, const UiFonts& fonts, const UiRect& r, const char* label, ImU32 fill, float k) {
    list.AddRectFilled(lo(r), hi(r), fill, 8 * k);
    list.AddRect(lo(r), hi(r), IM_COL32(255, 255, 255, 200), 8 * k, 0, std::max(1.f, 2 * k));
    // The only button on the screen has the focus.
    UiPainter::paintFocusRing(list, r, k);
    fonts.drawText(list, label, 24 * k, r, TextAnchor::MiddleCenter, IM_COL32(255, 255, 255, 255));
}

}  // namespace

AdPanelPainter::Layout AdPanelPainter::layout(const AdPanelState& panel, Vec2 d) {
    Layout l = AdLayout::panel(panel, UiLayout::canvasSizeFor(d));
    for (UiRect* r : {&l.screen, &l.card, &l.skip, &l.close}) *r = UiLayout::toDisplay(*r, d);
    return l;
}

AdPanelPainter::Hit AdPanelPainter::hitTest(const AdPanelState& panel, Vec2 display, Vec2 p) {
    Layout l = layout(panel, display);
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
    list.AddRectFilled(lo(l.screen), hi(l.screen), IM_COL32(8, 10, 16, 245));
    // The house ad itself: a warm card advertising the game.
    list.AddRectFilledMultiColor(lo(l.card), hi(l.card), IM_COL32(250, 170, 40, 255),
                                 IM_COL32(235, 110, 30, 255), IM_COL32(150, 50, 30, 255),
                                 IM_COL32(190, 80, 20, 255));
    UiRect title{l.card.x, l.card.y + l.card.height * 0.12f, l.card.width, l.card.height * 0.3f};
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
    if (video) {
        float secs = std::max(0.f, panel.secondsLeft);
        std::string count =
            secs > 0 ? "Reward in " + std::to_string(int(std::ceil(secs))) + " s" : "Reward earned";
        UiRect cr{l.card.x, l.card.y + l.card.height * 0.66f, l.card.width, l.card.height * 0.16f};
        fonts.drawText(list, count, 36 * k, cr, TextAnchor::MiddleCenter, IM_COL32(255, 255, 255, 255));
    }
    if (l.skip.width > 0) button(list, fonts, l.skip, "Skip \xE2\x86\x92", IM_COL32(40, 44, 56, 230), k);
    if (l.close.width > 0)
        button(list, fonts, l.close, video ? "Finish" : "Close \xE2\x9C\x93", IM_COL32(40, 150, 70, 240), k);
}

void AdPanelPainter::paintBanner(ImDrawList& list, const UiFonts& fonts, const BannerState& b, Vec2 d) {
    UiRect r = bannerRect(b, d);
    if (r.width <= 0 || r.height <= 0) return;
    float k = UiLayout::canvasScale(d);
    list.AddRectFilledMultiColor(lo(r), hi(r), IM_COL32(30, 90, 170, 240), IM_COL32(40, 120, 200, 240),
                                 IM_COL32(20, 60, 130, 240), IM_COL32(20, 50, 110, 240));
    list.AddRect(lo(r), hi(r), IM_COL32(255, 255, 255, 160));
    fonts.drawText(list, "Haulvarn \xC2\xB7 house ad", std::min(22 * k, r.height * 0.5f), r,
                   TextAnchor::MiddleCenter, IM_COL32(255, 255, 255, 255));
}

}  // namespace hv
