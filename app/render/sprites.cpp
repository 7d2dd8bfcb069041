// Vector pictures. Sizes are fractions of the picture's box so they scale with the UI.
#include "app/render/sprites.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace app {

using engine::Vec2;

namespace {

// Turns sprite names and cat kinds into flat shapes, laid out from a centre and a radius (or a
// box) so one set of fractions serves at different sizes. PaintSprite takes a name and a box,
// draws a cat face when CatIdFromSprite finds a number in the name, and otherwise goes through a
// chain of known names that ends in a plain panel. A cat face ends with PaintKindTag, which in
// turn uses PaintSymbol for the mark. Painters keep no state of their own and append to the
// caller's list from back to front, so the order of calls decides what covers what.
constexpr float kPi = 3.14159265358979f;

// The first point lies at angle rotation and the rest follow in equal steps. As y grows downwards,
// -kPi / 2 puts the first point at the top and growing angles run clockwise. With n of zero the
// result is empty.
std::vector<Vec2> RegularPolygon(Vec2 c, float r, int n, float rotation) {
    std::vector<Vec2> pts;
    for (int i = 0; i < n; ++i) {
        const float t = rotation + 2.0f * kPi * i / n;
        pts.emplace_back(c.x + std::cos(t) * r, c.y + std::sin(t) * r);
    }
    return pts;
}

void Star(DrawList& list, Vec2 c, float r, Rgba color) {
    // Star as a pentagon plus five point triangles, each convex.
    const float inner = r * 0.45f;
    // Turned 36 degrees from the tips, so each tip falls midway between two corners: core[0] is at
    // -54 degrees, the first tip at -90.
    std::vector<Vec2> core = RegularPolygon(c, inner, 5, -kPi / 2 + kPi / 5);
    list.ConvexPolygon(core, color);
    for (int i = 0; i < 5; ++i) {
        const float t = -kPi / 2 + 2 * kPi * i / 5;
        const Vec2 tip(c.x + std::cos(t) * r, c.y + std::sin(t) * r);
        // The corner before core[i], wrapped round: for i = 0 it is core[4], at 234 degrees, which
        // is 36 degrees on the other side of the tip at -90.
        list.Triangle(core[(i + 4) % 5], tip, core[i], color);
    }
}

void Heart(DrawList& list, Vec2 c, float r, Rgba color) {
    const float lobe = r * 0.52f;
    // The lobes' centres are 0.78 of a lobe from the middle, less than their radius, so the two
    // circles overlap and leave no slit between them. The triangle below starts beneath the
    // centres and closes the heart to its point.
    list.Circle({c.x - lobe * 0.78f, c.y - r * 0.22f}, lobe, color);
    list.Circle({c.x + lobe * 0.78f, c.y - r * 0.22f}, lobe, color);
    list.ConvexPolygon(
        {{c.x - r * 0.86f, c.y - r * 0.02f}, {c.x + r * 0.86f, c.y - r * 0.02f}, {c.x, c.y + r * 0.92f}},
        color);
}

void Moon(DrawList& list, Vec2 c, float r, Rgba color) {
    // A crescent as a thick arc.
    std::vector<Vec2> arc;
    for (int i = 0; i <= 16; ++i) {
        // Runs from 63 to 297 degrees through 180, so the crescent bulges to the left and opens to
        // the right. At 0.62r with a thickness of 0.5r it covers about 0.37r to 0.87r.
        const float t = kPi * 0.35f + kPi * 1.3f * i / 16;
        arc.emplace_back(c.x + std::cos(t) * r * 0.62f, c.y + std::sin(t) * r * 0.62f);
    }
    list.Polyline(arc, r * 0.5f, color);
}

}  // namespace

// Each shape has its own factors to sit within about r of the centre. A value without a case draws
// nothing.
void PaintSymbol(DrawList& list, KindSymbol symbol, Vec2 c, float r, Rgba color) {
    switch (symbol) {
        case KindSymbol::Circle:
            list.Circle(c, r * 0.8f, color);
            break;
        case KindSymbol::Triangle:
            // A triangle round its centre reaches r up but just 0.5r down; moved by 0.15r it spans
            // -0.85r to 0.65r and looks centred.
            list.ConvexPolygon(RegularPolygon({c.x, c.y + r * 0.15f}, r * 1.0f, 3, -kPi / 2), color);
            break;
        case KindSymbol::Square:
            list.RoundedRect({c.x - r * 0.72f, c.y - r * 0.72f, r * 1.44f, r * 1.44f}, r * 0.2f, color);
            break;
        case KindSymbol::Star:
            Star(list, {c.x, c.y + r * 0.08f}, r * 1.05f, color);
            break;
        case KindSymbol::Heart:
            Heart(list, c, r * 0.95f, color);
            break;
        case KindSymbol::Diamond:
            list.ConvexPolygon(
                {{c.x, c.y - r}, {c.x + r * 0.72f, c.y}, {c.x, c.y + r}, {c.x - r * 0.72f, c.y}}, color);
            break;
        case KindSymbol::Moon:
            Moon(list, c, r, color);
            break;
        case KindSymbol::Drop:
            list.Circle({c.x, c.y + r * 0.25f}, r * 0.62f, color);
            // The triangle's base lies inside the circle's upper half, so the point grows out of
            // the round part without a gap.
            list.ConvexPolygon({{c.x - r * 0.58f, c.y + r * 0.1f},
                                {c.x, c.y - r * 0.95f},
                                {c.x + r * 0.58f, c.y + r * 0.1f}},
                               color);
            break;
        case KindSymbol::Cross:
            list.RoundedRect({c.x - r * 0.25f, c.y - r * 0.85f, r * 0.5f, r * 1.7f}, r * 0.12f, color);
            list.RoundedRect({c.x - r * 0.85f, c.y - r * 0.25f, r * 1.7f, r * 0.5f}, r * 0.12f, color);
            break;
        case KindSymbol::Hexagon:
            list.ConvexPolygon(RegularPolygon(c, r * 0.85f, 6, 0), color);
            break;
    }
}

void PaintKindTag(DrawList& list, KindSymbol symbol, Vec2 c, float r, bool withSymbol) {
    list.Circle(c, r, palette::kInk);
    // The smaller disc leaves a ring of 0.16r of ink showing as the tag's rim.
    list.Circle(c, r * 0.84f, palette::kTag);
    if (withSymbol)
        PaintSymbol(list, symbol, c, r * 0.66f, palette::kInk);
}

void PaintCatFace(DrawList& list, int catId, Vec2 c, float r, bool sleeping, bool withSymbol,
                  float minTagRadius) {
    // Everything below is a fraction of r, and side mirrors the left and right halves by its sign.
    const CatKindStyle& k = KindStyle(catId);
    const Rgba outline = k.fur.Shade(0.72f);
    // Ears behind the head.
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 base(c.x + side * r * 0.55f, c.y - r * 0.45f);
        list.Triangle({base.x - side * r * 0.42f, base.y + r * 0.2f},
                      {c.x + side * r * 0.92f, c.y - r * 1.02f},
                      {base.x + side * r * 0.38f, base.y + r * 0.32f}, outline);
        list.Triangle({base.x - side * r * 0.22f, base.y + r * 0.12f},
                      {c.x + side * r * 0.82f, c.y - r * 0.82f},
                      {base.x + side * r * 0.22f, base.y + r * 0.22f}, k.accent);
    }
    // Covers the ears' lower corners, then the fur disc leaves a rim of 0.08r in the darker shade.
    list.Circle(c, r * 0.86f, outline);
    list.Circle(c, r * 0.78f, k.fur);
    list.Ellipse({c.x, c.y + r * 0.3f}, {r * 0.38f, r * 0.26f}, 0, k.accent);
    const Rgba ink = palette::kInk;
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 eye(c.x + side * r * 0.3f, c.y - r * 0.05f);
        // A closed eye is a short line sagging in the middle, kept at least one pixel thick so it
        // does not vanish on small faces; an open eye is an upright ellipse.
        if (sleeping)
            list.Polyline(
                {{eye.x - r * 0.12f, eye.y}, {eye.x, eye.y + r * 0.06f}, {eye.x + r * 0.12f, eye.y}},
                std::max(1.0f, r * 0.06f), ink);
        else
            list.Ellipse(eye, {r * 0.09f, r * 0.12f}, 0, ink);
    }
    list.Triangle({c.x - r * 0.08f, c.y + r * 0.18f}, {c.x + r * 0.08f, c.y + r * 0.18f},
                  {c.x, c.y + r * 0.27f}, Rgba{226, 110, 120, 255});
    // The kind's tag on its collar, as the cats on the board wear it: colour is never the only cue.
    list.Polyline(
        {{c.x - r * 0.5f, c.y + r * 0.62f}, {c.x, c.y + r * 0.74f}, {c.x + r * 0.5f, c.y + r * 0.62f}},
        std::max(1.0f, r * 0.1f), palette::kCollar);
    // A tag grown past its own size moves up onto the face, so it stays inside the badge's pill.
    const float tagR = std::max(r * 0.46f, minTagRadius), grown = tagR - r * 0.46f;
    // With r = 20 and minTagRadius = 12 the tag's own size is 9.2, so grown is 2.8 and the centre
    // rises by 1.68. When the minimum is no larger than 0.46r, grown is 0 and the tag stays at its
    // usual place.
    PaintKindTag(list, k.symbol, {c.x + r * 0.4f, c.y + r * 0.66f - grown * 0.6f}, tagR, withSymbol);
}

void PaintTick(DrawList& list, Vec2 c, float r, float alpha) {
    list.Circle(c, r, Rgba{110, 190, 110, 255}.WithAlpha(alpha));
    // Short stroke down to the low corner, then the long one up to the right.
    list.Polyline({{c.x - r * 0.45f, c.y + r * 0.02f},
                   {c.x - r * 0.1f, c.y + r * 0.38f},
                   {c.x + r * 0.5f, c.y - r * 0.35f}},
                  r * 0.24f, Rgba{255, 255, 255, 255}.WithAlpha(alpha));
}

// Laid out from the fingertip: s is the scale, and the sleeve ends 0.96s below the tip.
void PaintHand(DrawList& list, Vec2 tip, float s, float alpha) {
    const Rgba skin = Rgba{255, 228, 204, 255}.WithAlpha(alpha),
               edge = Rgba{186, 130, 104, 255}.WithAlpha(alpha);
    const Rgba cuff = Rgba{110, 170, 230, 255}.WithAlpha(alpha);
    // The index finger points up to the tip; the fist and the sleeve sit below it.
    const float fw = s * 0.16f;
    auto finger = [&](Vec2 from, Vec2 to, float width) {
        // The same line drawn wider first leaves an edge of 0.025s on each side, matching the one
        // round the fist.
        list.Polyline({from, to}, width + s * 0.05f, edge);
        list.Polyline({from, to}, width, skin);
    };
    const SDL_FRect fist{tip.x - s * 0.12f, tip.y + s * 0.38f, s * 0.5f, s * 0.4f};
    list.RoundedRect({fist.x - s * 0.025f, fist.y - s * 0.025f, fist.w + s * 0.05f, fist.h + s * 0.05f},
                     s * 0.16f, edge);
    list.RoundedRect(fist, s * 0.14f, skin);
    // Drawn after the fist and ending 0.12s below its top, so the finger covers the fist's outline
    // where they join.
    finger({tip.x + fw * 0.2f, tip.y + fw * 0.5f}, {tip.x + fw * 0.2f, tip.y + s * 0.5f}, fw);
    for (int i = 0; i < 3; ++i) {
        // Three folded fingers as knuckles along the fist's top, at 0.42, 0.62 and 0.82 of its
        // width, clear of the raised finger.
        const Vec2 k(fist.x + fist.w * (0.42f + 0.2f * i), fist.y + s * 0.04f);
        list.Circle(k, fw * 0.55f, edge);
        list.Circle(k, fw * 0.46f, skin);
    }
    // The thumb starts inside the fist and slants up past its left side.
    finger({fist.x + s * 0.02f, fist.y + fist.h * 0.55f}, {fist.x - s * 0.08f, fist.y + fist.h * 0.2f},
           fw * 0.85f);
    // Overlaps the fist's bottom by 0.02s and comes last, so it hides the outline there.
    list.RoundedRect({fist.x + s * 0.04f, fist.y + fist.h - s * 0.02f, fist.w - s * 0.04f, s * 0.2f},
                     s * 0.05f, cuff);
}

// Zero means "not a cat", and PaintSprite relies on it to go on to the other names. "cat_12" gives
// 12, while "cat_", "cat_3x" and a number too large for int give 0.
int CatIdFromSprite(std::string_view sprite) {
    constexpr std::string_view prefix = "cat_";
    // substr shortens itself to what is there, so a name shorter than the prefix simply fails to
    // match.
    if (sprite.substr(0, prefix.size()) != prefix)
        return 0;
    int id = 0;
    const auto rest = sprite.substr(prefix.size());
    auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), id);
    // Both tests are needed: from_chars reports success on "3x" after reading the 3, and just the
    // end pointer shows that text was left over.
    return ec == std::errc() && p == rest.data() + rest.size() ? id : 0;
}

void PaintSprite(DrawList& list, std::string_view sprite, SDL_FRect rc, Rgba color, float unit, float time) {
    // Boxes under half a pixel either way and fully transparent colours add no shapes.
    if (rc.w < 0.5f || rc.h < 0.5f || color.a == 0)
        return;
    const Vec2 c(rc.x + rc.w * 0.5f, rc.y + rc.h * 0.5f);
    const float r = std::min(rc.w, rc.h) * 0.5f;
    const float alpha = color.a / 255.0f;
    const Rgba shadow = Rgba{40, 30, 30, 60}.WithAlpha(alpha);
    if (const int id = CatIdFromSprite(sprite)) {
        // The cat brings its own colours, so color is not passed on. At 0.92 of r the ear tips,
        // 1.02 radii up, still end inside the box.
        PaintCatFace(list, id, c, r * 0.92f);
        return;
    }
    if (sprite == "tick") {
        PaintTick(list, c, r * 0.9f, alpha);
    } else if (sprite == "hand") {
        // The fingertip is the point the hand shows; it taps up and down.
        const float tap = std::abs(std::sin(time * 4.0f)) * 0.12f * rc.h;
        // The tip starts at the box's centre and dips by up to 0.12 of its height; taking the
        // absolute value of the sine gives a tap every kPi / 4 of time.
        PaintHand(list, {c.x, c.y + tap}, std::min(rc.w, rc.h) * 0.8f, alpha);
    } else if (sprite == "card") {
        // The corner is capped by the box's size as well as by unit, so a small card keeps
        // straight sides.
        const float rad = std::min(44 * unit, r * 0.3f);
        list.RoundedRect({rc.x, rc.y + 10 * unit, rc.w, rc.h}, rad, shadow);
        list.RoundedRect(rc, rad, color);
        list.RoundedRect({rc.x + 14 * unit, rc.y + 14 * unit, rc.w - 28 * unit, rc.h * 0.18f}, rad * 0.7f,
                         color.Shade(1.06f));
    } else if (sprite == "button" || sprite == "banner") {
        const float rad = rc.h * 0.5f;
        // A darker copy 8 units lower shows as the button's lower edge once the face covers the
        // rest.
        list.RoundedRect({rc.x, rc.y + 8 * unit, rc.w, rc.h}, rad, color.Shade(0.72f));
        list.RoundedRect(rc, rad, color);
        // The gloss is inset by half the corner radius at each end: a 200 by 60 button has rad 30
        // and a strip 170 wide and 18 high.
        list.RoundedRect({rc.x + rad * 0.5f, rc.y + rc.h * 0.1f, rc.w - rad, rc.h * 0.3f}, rc.h * 0.15f,
                         Rgba{255, 255, 255, 60}.WithAlpha(alpha));
    } else if (sprite == "icon_restart" || sprite == "icon_settings") {
        list.Circle({c.x, c.y + 6 * unit}, r, color.Shade(0.72f));
        list.Circle(c, r, color);
        const Rgba white = Rgba{255, 255, 255, 255}.WithAlpha(alpha);
        if (sprite == "icon_restart") {
            std::vector<Vec2> arc;
            for (int i = 0; i <= 20; ++i) {
                // Sweeps 279 degrees from -63 to 216, leaving a gap at the upper left for the
                // arrow to point across.
                const float t = -kPi * 0.35f + kPi * 1.55f * i / 20;
                arc.emplace_back(c.x + std::cos(t) * r * 0.48f, c.y + std::sin(t) * r * 0.48f);
            }
            list.Polyline(arc, r * 0.16f, white);
            // The arrowhead sits on the arc's first point, at the upper right. The loop has always
            // added 21 points, so front is valid.
            const Vec2 end = arc.front();
            list.Triangle({end.x - r * 0.2f, end.y - r * 0.02f}, {end.x + r * 0.22f, end.y + r * 0.1f},
                          {end.x + r * 0.12f, end.y - r * 0.3f}, white);
        } else {
            for (int i = 0; i < 8; ++i) {
                const float t = 2 * kPi * i / 8;
                const Vec2 d(std::cos(t), std::sin(t));
                // Eight teeth, 45 degrees apart, start at 0.35r, inside the 0.45r disc drawn next,
                // so they join it without gaps. The hub is then painted in the button's colour to
                // look like a hole.
                list.Polyline({c + d * (r * 0.35f), c + d * (r * 0.62f)}, r * 0.2f, white);
            }
            list.Circle(c, r * 0.45f, white);
            list.Circle(c, r * 0.2f, color);
        }
    } else if (sprite == "toggle_track") {
        list.RoundedRect(rc, rc.h * 0.5f, color);
    } else if (sprite == "toggle_knob") {
        list.Circle({c.x, c.y + 3 * unit}, r, Rgba{0, 0, 0, 40}.WithAlpha(alpha));
        list.Circle(c, r, color);
    } else {
        // A plain panel: rounded unless it covers the screen edge to edge (a dimmer).
        const float rad = (rc.w > 1200 * unit || rc.h > 1800 * unit) ? 0.0f : std::min(24 * unit, r * 0.35f);
        // Unknown names end here too, as does a cat name whose number was refused. With unit 0.5 a
        // panel wider than 600 gets square corners, while one of 400 by 200 gets a radius of 12.
        list.RoundedRect(rc, rad, color);
    }
}

}  // namespace app
