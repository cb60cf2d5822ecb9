/*
 * Builds each icon from filled and stroked shapes laid down back to front in a unit square. paint
 * fits that square into the rectangle, packs three tones of the given colour into a Pen and hands
 * it to draw, whose switch picks the shapes for the glyph. The Pen turns unit coordinates and
 * widths into display pixels and appends to the ImGui draw list. Later shapes cover earlier ones,
 * so the order of calls within a glyph is part of the picture. Nothing is kept from one icon to
 * the next.
 */
#include "platform/ui/gl/IconPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "platform/ui/gl/PackedColor.h"

namespace hv {

namespace {

// Draws in the glyph's own square: x and y from -1 to 1, y down.
struct Pen {
    // Borrowed for the length of one paint call; the Pen appends to it and holds no shapes itself.
    ImDrawList& list;
    ImVec2 centre;
    // Half the icon's side, as the unit square is two units wide: an icon of 24 pixels has a scale
    // of 12.
    float scale;  // display pixels per unit
    // The three colours share one type and paint fills them by position, so reordering these
    // fields would swap tones without a compile error.
    ImU32 ink;
    ImU32 back;  // parts behind the rest: the ink, fainter
    ImU32 cut;   // holes and windows drawn over the ink: its dark shade

    // With the centre at (100, 50) and a scale of 12, the point (-1, 0.5) lands on (88, 56).
    ImVec2 at(float x, float y) const { return ImVec2(centre.x + x * scale, centre.y + y * scale); }
    // Strokes keep at least one pixel, so thin parts survive in small icons: 0.1 at a scale of 8
    // would be 0.8 and becomes 1.
    float w(float width) const { return std::max(1.f, width * scale); }

    // The segment count is fixed, so a disc costs the same at any size. Unlike a stroke's width,
    // the radius has no lower limit.
    void disc(float x, float y, float r, ImU32 c) const { list.AddCircleFilled(at(x, y), r * scale, c, 24); }
    void disc(float x, float y, float r) const { disc(x, y, r, ink); }
    void ring(float x, float y, float r, float width, ImU32 c) const {
        // The stroke straddles the radius: 0.78 with a width of 0.16 covers about 0.70 to 0.86.
        list.AddCircle(at(x, y), r * scale, c, 28, w(width));
    }
    void ring(float x, float y, float r, float width) const { ring(x, y, r, width, ink); }
    void line(float x0, float y0, float x1, float y1, float width, ImU32 c) const {
        // ImGui ends a line squarely at its end points, so glyphs hide the ends inside other
        // shapes or overlap them where strokes meet.
        list.AddLine(at(x0, y0), at(x1, y1), c, w(width));
    }
    void line(float x0, float y0, float x1, float y1, float width) const { line(x0, y0, x1, y1, width, ink); }
    void box(float x0, float y0, float x1, float y1, float round, ImU32 c) const {
        // Takes the upper left and lower right corners; the corner radius is in units too and
        // scales with the rest.
        list.AddRectFilled(at(x0, y0), at(x1, y1), c, round * scale);
    }
    void box(float x0, float y0, float x1, float y1, float round = 0) const {
        box(x0, y0, x1, y1, round, ink);
    }
    void frame(float x0, float y0, float x1, float y1, float round, float width) const {
        list.AddRect(at(x0, y0), at(x1, y1), ink, round * scale, 0, w(width));
    }
    // A convex outline, filled.
    void poly(std::initializer_list<ImVec2> pts, ImU32 c) const {
        std::vector<ImVec2> v;
        // Points are converted one by one because ImGui wants a contiguous array already in
        // display pixels.
        for (ImVec2 p : pts) v.push_back(at(p.x, p.y));
        list.AddConvexPolyFilled(v.data(), int(v.size()), c);
    }
    void poly(std::initializer_list<ImVec2> pts) const { poly(pts, ink); }
    // An arc of a circle, angles in radians clockwise from +x (y down).
    void arc(float x, float y, float r, float a0, float a1, float width, ImU32 c) const {
        // The path is state shared by all users of the draw list; points left in it would be
        // joined to the start of this arc.
        list.PathClear();
        list.PathArcTo(at(x, y), r * scale, a0, a1, 24);
        // Stroking also empties the path, so nothing is left for the next user. The arc stays
        // open, as no closing flag is given.
        list.PathStroke(c, 0, w(width));
    }
    void arc(float x, float y, float r, float a0, float a1, float width) const {
        arc(x, y, r, a0, a1, width, ink);
    }
    void triangle(float x0, float y0, float x1, float y1, float x2, float y2, ImU32 c) const {
        list.AddTriangleFilled(at(x0, y0), at(x1, y1), at(x2, y2), c);
    }
    void triangle(float x0, float y0, float x1, float y1, float x2, float y2) const {
        triangle(x0, y0, x1, y1, x2, y2, ink);
    }
};

// Centre and radius are in glyph units. The notches lie at 0.42 of the radius, which sets how
// slender the points are.
void star(const Pen& p, float cx, float cy, float r, ImU32 c) {
    // Five points, each a triangle over the pentagon in the middle.
    ImVec2 outer[5], inner[5];
    for (int i = 0; i < 5; ++i) {
        // Tip 0 points straight up (-90 degrees) and the others follow every 72 degrees; b is 36
        // degrees further on, at the notch between tip i and the next.
        float a = -kPi / 2 + float(i) * 2 * kPi / 5, b = a + kPi / 5;
        outer[i] = {cx + std::cos(a) * r, cy + std::sin(a) * r};
        inner[i] = {cx + std::cos(b) * r * 0.42f, cy + std::sin(b) * r * 0.42f};
    }
    for (int i = 0; i < 5; ++i) {
        // Tip i stands between notches i - 1 and i. Adding 4 modulo 5 steps back one without going
        // negative: tip 0 takes notches 4 and 0.
        ImVec2 l = inner[(i + 4) % 5], rr = inner[i];
        p.triangle(outer[i].x, outer[i].y, rr.x, rr.y, l.x, l.y, c);
    }
    // A star is not convex, so the middle needs a fill of its own. It goes straight to the list
    // because poly takes a braced list of points, not an array.
    std::vector<ImVec2> mid;
    for (ImVec2 v : inner) mid.push_back(p.at(v.x, v.y));
    p.list.AddConvexPolyFilled(mid.data(), 5, c);
}

// A crescent: the disc of radius 0.78 less a disc of 0.62 set off to the
// upper right, in thin quads from the cut's edge out to the rim.
void crescent(const Pen& p) {
    const float ro = 0.78f, ri = 0.62f, cx = 0.38f, cy = -0.3f;
    // Distance from the origin along angle a to the far edge of the cut. The origin is about 0.48
    // from the cut's centre, inside its radius of 0.62, so there is one exit per direction and the
    // root, of d * d + 0.15, is always real.
    auto exit = [&](float a) {
        float ux = std::cos(a), uy = std::sin(a), d = ux * cx + uy * cy;
        return d + std::sqrt(d * d - (cx * cx + cy * cy - ri * ri));
    };
    // 48 slices of 7.5 degrees each.
    const int n = 48;
    for (int i = 0; i < n; ++i) {
        float a0 = 2 * kPi * float(i) / float(n), a1 = 2 * kPi * float(i + 1) / float(n);
        // Clamped to the rim, so a slice has no thickness where the cut reaches past the disc.
        // Opposite the cut the exit is at about 0.14, which leaves the moon 0.64 thick.
        float e0 = std::min(exit(a0), ro), e1 = std::min(exit(a1), ro);
        // Dropped when both sides have collapsed. A slice with one collapsed side is kept, and
        // tapers to a point to form the crescent's horns.
        if (e0 >= ro && e1 >= ro) continue;
        p.list.AddQuadFilled(p.at(std::cos(a0) * e0, std::sin(a0) * e0),
                             p.at(std::cos(a0) * ro, std::sin(a0) * ro),
                             p.at(std::cos(a1) * ro, std::sin(a1) * ro),
                             p.at(std::cos(a1) * e1, std::sin(a1) * e1), p.ink);
    }
}

// (dx, dy) places the cloud and k scales it. The outer discs and the box all end 0.4 k below dy,
// which gives a flat base.
void cloud(const Pen& p, float dx, float dy, float k, ImU32 c) {
    p.disc(dx - 0.35f * k, dy + 0.1f * k, 0.3f * k, c);
    p.disc(dx + 0.05f * k, dy - 0.12f * k, 0.42f * k, c);
    p.disc(dx + 0.45f * k, dy + 0.12f * k, 0.28f * k, c);
    p.box(dx - 0.62f * k, dy + 0.1f * k, dx + 0.72f * k, dy + 0.4f * k, 0.2f * k, c);
}

// A thick chevron pointing along (dx, dy), with a fainter one behind it.
void chevron(const Pen& p, float dx, float dy) {
    // Expects (dx, dy) to be a unit vector, or the chevron would change size. For up, (0, -1), the
    // tip at 0.45 along becomes (0, -0.45) and 0.65 across becomes x = 0.65.
    auto at = [&](float along, float across) {
        // along the pointing, across it (to its right)
        return ImVec2(dx * along - dy * across, dy * along + dx * across);
    };
    auto one = [&](float shift, ImU32 c) {
        ImVec2 tip = at(0.45f + shift, 0), l = at(-0.15f + shift, -0.65f), r = at(-0.15f + shift, 0.65f);
        p.line(l.x, l.y, tip.x, tip.y, 0.26f, c);
        p.line(r.x, r.y, tip.x, tip.y, 0.26f, c);
        // Half the stroke's width, so the disc fills the notch between the two square line ends
        // and rounds the tip.
        p.disc(tip.x, tip.y, 0.13f, c);
    };
    // The faint one goes first so that the ink lies over it. Their tips are at 0 and 0.55 along
    // the pointing.
    one(-0.45f, p.back);
    one(0.1f, p.ink);
}

void truck(const Pen& p) {
    // The box ends at 0.2 and the cab starts at 0.28; the gap tells the two apart, as both are in
    // ink.
    p.box(-0.95f, -0.55f, 0.2f, 0.35f, 0.06f);                                               // the load box
    p.poly({{0.28f, -0.3f}, {0.7f, -0.3f}, {0.95f, 0.0f}, {0.95f, 0.35f}, {0.28f, 0.35f}});  // cab
    p.poly({{0.42f, -0.18f}, {0.66f, -0.18f}, {0.82f, 0.0f}, {0.42f, 0.0f}}, p.cut);         // window
    // Wheels come after the bodies, and each hub after its wheel, or the ink would cover the dark
    // hubs. They reach down to 0.65, below the body's edge at 0.35.
    for (float x : {-0.6f, -0.2f, 0.62f}) {
        p.disc(x, 0.45f, 0.2f);
        p.disc(x, 0.45f, 0.08f, p.cut);
    }
}

// A glyph needs a case here to show: there is no default, so a value without one draws nothing.
void draw(const Pen& p, Glyph g) {
    switch (g) {
        case Glyph::None: break;
        case Glyph::Music:
            p.disc(-0.45f, 0.55f, 0.25f);
            p.disc(0.5f, 0.38f, 0.25f);
            // Each stem stands just inside the right edge of its note head, so the two join
            // without a gap.
            p.line(-0.22f, 0.55f, -0.22f, -0.55f, 0.13f);
            p.line(0.73f, 0.38f, 0.73f, -0.75f, 0.13f);
            // The slanted beam spans both stems and covers their square tops.
            p.poly({{-0.28f, -0.5f}, {0.79f, -0.8f}, {0.79f, -0.55f}, {-0.28f, -0.25f}});
            break;
        case Glyph::Weather:
            // Eight rays 45 degrees apart round (-0.3, -0.3), starting at 0.48 to leave a gap of
            // 0.12 to the sun's disc.
            for (int i = 0; i < 8; ++i) {
                float a = float(i) * kPi / 4;
                p.line(-0.3f + std::cos(a) * 0.48f, -0.3f + std::sin(a) * 0.48f, -0.3f + std::cos(a) * 0.7f,
                       -0.3f + std::sin(a) * 0.7f, 0.11f, p.back);
            }
            p.disc(-0.3f, -0.3f, 0.36f, p.back);
            // Must follow the sun, which it partly hides.
            cloud(p, 0.15f, 0.3f, 1.f, p.ink);
            break;
        case Glyph::Engine:
            // The engine block of a dashboard's lamp: intake on top, the fan
            // on the left, the exhaust on the right.
            p.box(-0.55f, -0.25f, 0.55f, 0.55f, 0.05f);
            // The intake's two boxes stand edge to edge on the block: -0.62 to -0.5, then -0.5 to
            // -0.25.
            p.box(-0.3f, -0.5f, 0.3f, -0.25f);
            p.box(-0.45f, -0.62f, 0.45f, -0.5f, 0.03f);
            p.box(-0.85f, -0.05f, -0.55f, 0.3f);
            p.line(-0.92f, -0.2f, -0.92f, 0.45f, 0.12f);
            p.poly(
                {{0.55f, 0.0f}, {0.8f, -0.2f}, {0.95f, -0.2f}, {0.95f, 0.5f}, {0.8f, 0.5f}, {0.55f, 0.3f}});
            // A dark slot over the block, so it has to come after it.
            p.box(-0.35f, 0.05f, 0.35f, 0.25f, 0.05f, p.cut);
            break;
        case Glyph::Horn:
            p.poly({{-0.85f, -0.18f},
                    {-0.3f, -0.18f},
                    {0.35f, -0.62f},
                    {0.35f, 0.62f},
                    {-0.3f, 0.18f},
                    {-0.85f, 0.18f}});
            p.box(-0.95f, -0.28f, -0.75f, 0.28f, 0.05f);
            // Two sound waves, about 40 degrees to either side of straight right, centred near the
            // horn's mouth; the outer one reaches x = 0.88.
            p.arc(0.3f, 0, 0.38f, -0.7f, 0.7f, 0.11f);
            p.arc(0.3f, 0, 0.58f, -0.7f, 0.7f, 0.11f);
            break;
        case Glyph::Beep:
            // A bell.
            p.poly({{-0.12f, -0.7f},
                    {0.12f, -0.7f},
                    {0.45f, -0.4f},
                    {0.55f, 0.35f},
                    {-0.55f, 0.35f},
                    {-0.45f, -0.4f}});
            p.box(-0.78f, 0.3f, 0.78f, 0.48f, 0.09f);
            // The clapper's top is at 0.5, just clear of the rim's lower edge at 0.48.
            p.disc(0, 0.66f, 0.16f);
            p.disc(0, -0.76f, 0.1f);
            break;
        case Glyph::Pause:
            p.box(-0.55f, -0.7f, -0.15f, 0.7f, 0.08f);
            p.box(0.15f, -0.7f, 0.55f, 0.7f, 0.08f);
            break;
        case Glyph::Camera:
            p.box(-0.9f, -0.45f, 0.9f, 0.65f, 0.15f);
            p.box(-0.35f, -0.68f, 0.35f, -0.4f, 0.06f);
            p.disc(0, 0.12f, 0.38f, p.cut);
            // Drawn after the dark lens, whose edge it covers: the ring runs from about 0.33 to
            // 0.43 round the lens radius of 0.38.
            p.ring(0, 0.12f, 0.38f, 0.1f);
            p.disc(0.6f, -0.22f, 0.08f, p.cut);
            break;
        // The tip reaches 0.75 but the base only -0.45, because a triangle's weight sits near its
        // base: this one's centroid is at x = -0.05, close to the middle.
        case Glyph::Play: p.triangle(-0.45f, -0.75f, 0.75f, 0, -0.45f, 0.75f); break;
        case Glyph::Back:
            // The shaft starts at -0.7, inside the head, which hides its square end.
            p.line(-0.7f, 0, 0.75f, 0, 0.2f);
            p.triangle(-0.9f, 0, -0.25f, -0.55f, -0.25f, 0.55f);
            break;
        case Glyph::Next:
            // The first head's tip touches the second's base at x = 0.05. Previous is the same
            // pair mirrored, so change both together.
            p.triangle(-0.75f, -0.65f, 0.05f, 0, -0.75f, 0.65f);
            p.triangle(0.05f, -0.65f, 0.85f, 0, 0.05f, 0.65f);
            break;
        case Glyph::Previous:
            p.triangle(0.75f, -0.65f, -0.05f, 0, 0.75f, 0.65f);
            p.triangle(-0.05f, -0.65f, -0.85f, 0, -0.05f, 0.65f);
            break;
        case Glyph::Home:
            p.triangle(-0.9f, -0.05f, 0, -0.85f, 0.9f, -0.05f);
            // The walls start at -0.1, a little above the eaves at -0.05, so no seam shows under
            // the roof.
            p.box(-0.62f, -0.1f, 0.62f, 0.8f);
            p.box(-0.18f, 0.3f, 0.18f, 0.8f, 0, p.cut);
            break;
        case Glyph::Replay:
            // Runs clockwise from -63 to 243 degrees, leaving a gap of 54 degrees centred on the
            // top. The triangle sits on the starting end, at the upper right.
            p.arc(0, 0.05f, 0.62f, -kPi * 0.35f, kPi * 1.35f, 0.2f);
            p.triangle(0.35f, -0.95f, 0.78f, -0.45f, 0.2f, -0.32f);
            break;
        case Glyph::Settings:
            for (int i = 0; i < 8; ++i) {
                float a = float(i) * kPi / 4;
                // The teeth start at 0.45, inside the body's radius of 0.62, so their inner ends
                // are hidden and 0.23 stands out.
                p.line(std::cos(a) * 0.45f, std::sin(a) * 0.45f, std::cos(a) * 0.85f, std::sin(a) * 0.85f,
                       0.28f);
            }
            p.disc(0, 0, 0.62f);
            p.disc(0, 0, 0.26f, p.cut);
            break;
        case Glyph::Close:
            p.line(-0.62f, -0.62f, 0.62f, 0.62f, 0.24f);
            p.line(-0.62f, 0.62f, 0.62f, -0.62f, 0.24f);
            break;
        case Glyph::Check:
            // The short stroke ends at x = -0.2 and the long one starts at -0.25, so their square
            // ends overlap at the corner.
            p.line(-0.72f, 0.0f, -0.2f, 0.55f, 0.26f);
            p.line(-0.25f, 0.55f, 0.75f, -0.6f, 0.26f);
            break;
        case Glyph::Lock:
            // With y down, going from pi to 2 pi passes over the top. The two legs carry the
            // shackle on to y = 0, below the body's top edge at -0.05, so the joint is covered.
            p.arc(0, -0.25f, 0.42f, kPi, 2 * kPi, 0.18f);
            p.line(-0.42f, -0.25f, -0.42f, 0.0f, 0.18f);
            p.line(0.42f, -0.25f, 0.42f, 0.0f, 0.18f);
            p.box(-0.68f, -0.05f, 0.68f, 0.85f, 0.12f);
            p.disc(0, 0.3f, 0.13f, p.cut);
            p.line(0, 0.35f, 0, 0.6f, 0.1f, p.cut);
            break;
        case Glyph::Coin:
            p.disc(0, 0, 0.85f);
            p.ring(0, 0, 0.64f, 0.09f, p.cut);
            // Set slightly low because a star reaches its full radius upwards but only about 0.81
            // of it downwards. The star glyph on its own is shifted for the same reason.
            star(p, 0, 0.03f, 0.42f, p.cut);
            break;
        case Glyph::Video:
            p.box(-0.9f, -0.55f, 0.4f, 0.55f, 0.14f);
            // Starts 0.05 to the right of the body, and the gap marks it off as a separate part.
            p.poly({{0.45f, -0.1f}, {0.95f, -0.45f}, {0.95f, 0.45f}, {0.45f, 0.1f}});
            p.triangle(-0.42f, -0.28f, 0.05f, 0, -0.42f, 0.28f, p.cut);
            break;
        case Glyph::Gift:
            p.box(-0.75f, -0.2f, 0.75f, 0.85f, 0.06f);
            p.box(-0.88f, -0.45f, 0.88f, -0.12f, 0.05f);
            // The ribbon crosses both box and lid, so it follows them.
            p.box(-0.12f, -0.45f, 0.12f, 0.85f, 0, p.cut);
            p.ring(-0.28f, -0.62f, 0.2f, 0.11f);
            p.ring(0.28f, -0.62f, 0.2f, 0.11f);
            break;
        case Glyph::Share:
            p.disc(0.55f, -0.55f, 0.25f);
            p.disc(0.55f, 0.55f, 0.25f);
            p.disc(-0.55f, 0, 0.25f);
            // Lines run from centre to centre; the discs hide their ends, so the angles need no
            // trimming.
            p.line(-0.55f, 0, 0.55f, -0.55f, 0.12f);
            p.line(-0.55f, 0, 0.55f, 0.55f, 0.12f);
            break;
        case Glyph::Star: star(p, 0, 0.06f, 0.92f, p.ink); break;
        case Glyph::Store:
            // A shop's front with its awning.
            p.box(-0.75f, -0.1f, 0.75f, 0.8f, 0.05f);
            // The awning ends at -0.15 and the wall starts at -0.1; the strip between keeps two
            // parts of the same ink apart.
            p.poly({{-0.9f, -0.15f}, {-0.7f, -0.7f}, {0.7f, -0.7f}, {0.9f, -0.15f}});
            p.box(-0.25f, 0.25f, 0.25f, 0.8f, 0, p.cut);
            break;
        case Glyph::Truck: truck(p); break;
        case Glyph::Sun:
            for (int i = 0; i < 8; ++i) {
                float a = float(i) * kPi / 4;
                p.line(std::cos(a) * 0.58f, std::sin(a) * 0.58f, std::cos(a) * 0.9f, std::sin(a) * 0.9f,
                       0.14f);
            }
            p.disc(0, 0, 0.45f);
            break;
        case Glyph::Moon: crescent(p); break;
        case Glyph::Rain:
            cloud(p, 0, -0.3f, 1.f, p.ink);
            // The cloud's base is at 0.1, so the drops start 0.25 below it; each leans 0.15 to the
            // left as it falls.
            for (float x : {-0.45f, 0.0f, 0.45f}) p.line(x, 0.35f, x - 0.15f, 0.8f, 0.12f);
            break;
        case Glyph::Snow:
            // Three strokes right across the middle, 60 degrees apart, give six arms.
            for (int i = 0; i < 3; ++i) {
                float a = float(i) * kPi / 3;
                p.line(-std::cos(a) * 0.85f, -std::sin(a) * 0.85f, std::cos(a) * 0.85f, std::sin(a) * 0.85f,
                       0.13f);
            }
            p.disc(0, 0, 0.2f);
            break;
        case Glyph::Fuel:
            // A pump with its hose and nozzle.
            p.box(-0.7f, -0.8f, 0.25f, 0.8f, 0.1f);
            p.box(-0.55f, -0.62f, 0.1f, -0.2f, 0.05f, p.cut);
            p.box(-0.85f, 0.68f, 0.4f, 0.88f, 0.04f);
            // The hose leaves the pump's right side at 0.25, turns down at 0.62 and ends in a
            // short nozzle.
            p.line(0.25f, -0.45f, 0.62f, -0.45f, 0.12f);
            p.line(0.62f, -0.45f, 0.62f, 0.35f, 0.12f);
            p.line(0.62f, 0.35f, 0.82f, 0.35f, 0.12f);
            p.box(0.48f, -0.78f, 0.78f, -0.42f, 0.05f);
            break;
        case Glyph::Trophy:
            p.poly({{-0.55f, -0.75f},
                    {0.55f, -0.75f},
                    {0.45f, -0.05f},
                    {0.12f, 0.25f},
                    {-0.12f, 0.25f},
                    {-0.45f, -0.05f}});
            // Half circles round the cup's upper sides: 90 to 270 degrees is the left half, -90 to
            // 90 the right.
            p.arc(-0.55f, -0.4f, 0.28f, kPi * 0.5f, kPi * 1.5f, 0.1f);
            p.arc(0.55f, -0.4f, 0.28f, -kPi * 0.5f, kPi * 0.5f, 0.1f);
            p.box(-0.1f, 0.2f, 0.1f, 0.6f);
            p.box(-0.45f, 0.58f, 0.45f, 0.82f, 0.05f);
            break;
        case Glyph::Clock:
            p.ring(0, 0, 0.78f, 0.16f);
            p.line(0, 0, 0, -0.5f, 0.14f);
            // The short hand points about 25 degrees below the horizontal, so the clock shows
            // roughly four.
            p.line(0, 0, 0.38f, 0.18f, 0.14f);
            break;
        case Glyph::Power:
            // From about -58 to 238 degrees: the gap of some 65 degrees at the top lets the bar
            // through without touching the arc.
            p.arc(0, 0.08f, 0.7f, -kPi * 0.32f, kPi * 1.32f, 0.18f);
            p.line(0, -0.85f, 0, 0.05f, 0.2f);
            break;
        case Glyph::Brush:
            // Handle and bristles are separate fills, since the whole outline is not convex.
            p.poly({{0.85f, -0.85f}, {0.98f, -0.72f}, {-0.05f, 0.32f}, {-0.32f, 0.05f}});
            p.poly({{-0.35f, 0.1f}, {-0.1f, 0.35f}, {-0.35f, 0.7f}, {-0.85f, 0.9f}, {-0.65f, 0.4f}});
            break;
        case Glyph::Cart:
            p.poly({{-0.6f, -0.45f}, {0.9f, -0.45f}, {0.7f, 0.25f}, {-0.42f, 0.25f}});
            p.line(-0.95f, -0.7f, -0.6f, -0.7f, 0.12f);
            p.line(-0.6f, -0.7f, -0.42f, 0.35f, 0.12f);
            p.disc(-0.3f, 0.62f, 0.16f);
            p.disc(0.6f, 0.62f, 0.16f);
            break;
        case Glyph::Wheel:
            p.ring(0, 0, 0.76f, 0.2f);
            p.disc(0, 0, 0.2f);
            // One spoke up and two down to the sides, 120 degrees apart. They end at 0.7, within
            // the rim's band of 0.66 to 0.86.
            for (float a : {-kPi / 2, kPi / 6, kPi * 5 / 6})
                p.line(0, 0, std::cos(a) * 0.7f, std::sin(a) * 0.7f, 0.16f);
            break;
        case Glyph::Tilt:
            // A phone held at a slant with arrows either way.
            p.poly({{-0.15f, -0.85f}, {0.45f, -0.65f}, {0.15f, 0.85f}, {-0.45f, 0.65f}});
            // The two arcs are half a turn apart: 144 to 198 degrees on the left, -36 to 18 on the
            // right.
            p.arc(0, 0, 0.92f, kPi * 0.8f, kPi * 1.1f, 0.1f);
            p.arc(0, 0, 0.92f, -kPi * 0.2f, kPi * 0.1f, 0.1f);
            break;
        case Glyph::Arrows:
            p.triangle(-0.95f, 0, -0.2f, -0.6f, -0.2f, 0.6f);
            p.triangle(0.95f, 0, 0.2f, -0.6f, 0.2f, 0.6f);
            break;
        case Glyph::Stop: p.box(-0.6f, -0.6f, 0.6f, 0.6f, 0.1f); break;
        // y grows downwards, so up is -1.
        case Glyph::Up: chevron(p, 0, -1); break;
        case Glyph::Down: chevron(p, 0, 1); break;
        case Glyph::Left: chevron(p, -1, 0); break;
        case Glyph::Right: chevron(p, 1, 0); break;
    }
}

}  // namespace

// alpha fades all three tones on top of the colour's own alpha.
void IconPainter::paint(ImDrawList& list, Glyph glyph, const UiRect& r, Color color, float alpha) {
    float side = std::min(r.width, r.height);
    // Also catches empty and negative rectangles, since side is the smaller of the two lengths.
    if (side <= 1 || glyph == Glyph::None) return;
    // The cut keeps about a fifth of the ink's brightness, a touch bluer: white becomes about (56,
    // 56, 61). Its alpha of 0.9 lets a trace of the ink through.
    Color back = color, cut{color.r * 0.22f, color.g * 0.22f, color.b * 0.24f, color.a * 0.9f};
    back.a *= 0.5f;
    // Centred in the rectangle whatever its shape: one of 40 by 24 gives a square of 24 with 8
    // pixels spare on either side.
    Pen p{list,
          ImVec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f),
          side * 0.5f,
          packedColor(color, alpha),
          packedColor(back, alpha),
          packedColor(cut, alpha)};
    draw(p, glyph);
}

}  // namespace hv
