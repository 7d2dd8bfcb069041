// Cat and crate drawing. Cats are drawn facing the screen with their parts placed in 3-D (body, head,
// tail, paws), so perspective and height read right; the turn of the cat shifts its face and tail.
#include "app/render/actor_painter.hpp"

#include <algorithm>
#include <cmath>

#include "app/render/palette.hpp"
#include "app/render/sprites.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/clock_stamp.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "game/board/grid_cell.hpp"
#include "game/presentation/actor_highlighter.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"

namespace app {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265358979f;

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

bool Selected(const game::ActorHighlighter* h) {
    return h && h->selectionFrame && h->selectionFrame->activeInHierarchy();
}

float Now(const engine::Component& c) {
    return float(engine::GameTimeOf(c));
}

}  // namespace

float LidOpenness(const engine::Animator* lid, float swing) {
    if (!lid)
        return 0;
    const double opened = lid->LastTriggerTime("Open"), closed = lid->LastTriggerTime("Close");
    if (opened < 0 && closed < 0)
        return 0;
    const bool open = opened > closed;
    const float since = float(engine::GameTimeOf(*lid) - (open ? opened : closed));
    const float p = Smooth(since / swing);
    return open ? p : 1 - p;
}

float BlinkGlow(const engine::Animator* a, float length) {
    // Up fast, held, down: a plateau reads better than a single sine peak.
    if (!a)
        return 0;
    const double t = a->LastTriggerTime("Blink");
    if (t < 0)
        return 0;
    const float since = float(engine::GameTimeOf(*a) - t);
    if (since < 0 || since > length)
        return 0;
    const float k = since / length;
    return std::min(1.0f, 3.0f * std::sin(k * kPi));
}

BoxShape ShapeOf(const game::Box& box) {
    BoxShape s;
    const engine::Transform* t = box.transform();
    s.visible = box.gameObject()->activeInHierarchy();
    s.rotation = t->rotation();
    s.centre = t->position();
    const Vec3 scale = t->lossyScale();
    Vec3 size(0.96f, 0.8f, 0.96f);
    if (auto* col = box.gameObject()->GetComponent<engine::BoxCollider>())
        size = col->size;
    s.size = size * glm::abs(scale);
    s.openness = LidOpenness(box.animator);
    if (s.size.x < 0.02f || s.size.y < 0.02f)
        s.visible = false;
    return s;
}

void PaintBoxBody(WorldPainter& w, const game::Box& box, const BoxShape& s);

void PaintHintRing(WorldPainter& w, Vec3 centre, float radius, float glow) {
    // Dark under bright: the ring stands out on light grass, on white cats and on dark ones alike.
    w.GroundRing(centre, radius, 0.14f, palette::kHintEdge.WithAlpha(glow));
    w.GroundRing(centre, radius, 0.08f, palette::kHint.WithAlpha(glow));
}

void PaintHintFrame(WorldPainter& w, Vec3 c, Vec2 size, float glow) {
    const float hx = size.x * 0.5f, hz = size.y * 0.5f;
    const std::vector<Vec3> corners = {{c.x - hx, c.y, c.z - hz},
                                       {c.x + hx, c.y, c.z - hz},
                                       {c.x + hx, c.y, c.z + hz},
                                       {c.x - hx, c.y, c.z + hz},
                                       {c.x - hx, c.y, c.z - hz}};
    w.Line(corners, 0.14f, palette::kHintEdge.WithAlpha(glow));
    w.Line(corners, 0.08f, palette::kHint.WithAlpha(glow));
}

namespace {

void PaintSelectionTile(WorldPainter& w, Vec3 c, Vec2 size, float radius, float alpha) {
    if (!w.style.highContrast) {
        w.GroundRoundedRect(c, size, radius, palette::kSelection.WithAlpha(alpha));
        return;
    }
    // The pale tint alone is about as far from the grass as the checker's two greens are: solid, with
    // a dark rim, it stands out by lightness whatever colours the player sees.
    w.GroundRoundedRect(c, size, radius, palette::kSelection);
    w.GroundRoundedRectOutline(c, size, radius, 0.07f, palette::kInk);
}

Rgba BoxColor(const game::Box& box) {
    return box.isBigBox ? Rgba{222, 176, 112, 255} : palette::kCardboard;
}

/// A flap hinged on the top edge from `a` to `b`: at angle 0 it lies flat toward `inward` (closed), at
/// a quarter turn it stands up, beyond that it leans outward.
std::vector<Vec3> Flap(Vec3 a, Vec3 b, Vec3 inward, float length, float angle) {
    const Vec3 dir = glm::normalize(inward) * std::cos(angle) + Vec3(0, 1, 0) * std::sin(angle);
    return {a, b, b + dir * length, a + dir * length};
}

void PaintFlap(WorldPainter& w, const std::vector<Vec3>& pts, Rgba color) {
    const Vec3 n = glm::normalize(glm::cross(pts[1] - pts[0], pts[3] - pts[0]));
    // Flaps are thin: draw whichever side faces the eye, the inner side darker.
    const Vec3 centre = (pts[0] + pts[2]) * 0.5f;
    const bool front = glm::dot(n, w.view().eye() - centre) > 0;
    const Vec3 shown = front ? n : -n;
    w.Polygon(pts, (front ? color : color.Shade(0.82f)).Shade(WorldPainter::Light(shown)));
}

}  // namespace

bool Covers(const BoxShape& s, Vec3 p) {
    return s.visible && std::abs(p.x - s.centre.x) < s.size.x * 0.5f &&
           std::abs(p.z - s.centre.z) < s.size.z * 0.5f;
}

void PaintBoxBack(WorldPainter& w, const game::Box& box, const BoxShape& s) {
    if (!s.visible)
        return;
    const Vec3 c = s.centre;
    const float hx = s.size.x * 0.5f, hz = s.size.z * 0.5f, top = c.y + s.size.y;
    const float now = Now(box);
    w.GroundShadow({c.x + 0.08f, c.y + 0.003f, c.z - 0.06f}, {hx * 1.25f, hz * 1.2f}, 1.0f);
    if (Selected(box.highlighter)) {
        const float pulse = 0.5f + 0.5f * std::sin(now * 8.0f);
        PaintSelectionTile(w, {c.x, c.y + 0.004f, c.z}, {s.size.x + 0.3f, s.size.z + 0.3f}, 0.2f,
                           0.55f + 0.3f * pulse);
    }
    if (const float glow = BlinkGlow(box.highlighter ? box.highlighter->blinkAnimator : box.animator);
        glow > 0) {
        // A glow and a bold two-tone frame around the crate's footprint.
        w.GroundRoundedRect({c.x, c.y + 0.005f, c.z}, {s.size.x + 0.45f, s.size.z + 0.45f}, 0.25f,
                            Rgba{255, 250, 200, 255}.WithAlpha(0.8f * glow));
        PaintHintFrame(w, {c.x, c.y + 0.006f, c.z}, {s.size.x + 0.3f, s.size.z + 0.3f}, glow);
    }
    if (s.openness <= 0.02f)
        return;
    // The open top: dark inside, the far inner wall lit a little.
    const Rgba card = BoxColor(box);
    const float in = 0.04f;
    w.Polygon({{c.x - hx + in, top, c.z - hz + in},
               {c.x + hx - in, top, c.z - hz + in},
               {c.x + hx - in, top, c.z + hz - in},
               {c.x - hx + in, top, c.z + hz - in}},
              card.Shade(0.42f));
    w.Polygon({{c.x - hx + in, top, c.z + hz - in},
               {c.x + hx - in, top, c.z + hz - in},
               {c.x + hx - in, top - s.size.y * 0.45f, c.z + hz - in},
               {c.x - hx + in, top - s.size.y * 0.45f, c.z + hz - in}},
              card.Shade(0.6f));
    const float angle = s.openness * kPi * 0.7f;
    PaintFlap(w, Flap({c.x - hx, top, c.z + hz}, {c.x + hx, top, c.z + hz}, {0, 0, -1}, hz, kPi - angle),
              card);
}

void PaintBoxFront(WorldPainter& w, const game::Box& box, const BoxShape& s) {
    if (!s.visible)
        return;
    PaintBoxBody(w, box, s);
    PaintNapCue(w, box, s);
}

bool BoxIsStill(const game::Box& box, const BoxShape& s) {
    // Selection, hint and a swinging lid move every frame; a crate without them looks the same.
    return s.visible && !Selected(box.highlighter) &&
           BlinkGlow(box.highlighter ? box.highlighter->blinkAnimator : box.animator) <= 0 &&
           (s.openness <= 0.0f || s.openness >= 1.0f);
}

void PaintNapCue(WorldPainter& w, const game::Box& box, const BoxShape& s) {
    // Cats napping under a closed lid: a drifting "z" says they are in there.
    if (s.visible && s.openness < 0.35f && box.arrivedCatCount() > 0) {
        const float now = Now(box);
        const Vec3 top = s.centre + Vec3(0, s.size.y, 0);
        const float ppu = w.view().PixelsPerUnit(top);
        for (int i = 0; i < 2; ++i) {
            const float k = std::fmod(now * 0.45f + i * 0.5f, 1.0f);
            const Vec2 zc = w.view().Project(top + Vec3(0.15f + 0.2f * k, 0.2f + 0.6f * k, 0)).screen;
            const float zs = ppu * (0.06f + 0.05f * k);
            w.list().Polyline(
                {zc + Vec2(-zs, -zs), zc + Vec2(zs, -zs), zc + Vec2(-zs, zs), zc + Vec2(zs, zs)},
                std::max(1.5f, zs * 0.3f), Rgba{255, 255, 255, 255}.WithAlpha(0.85f * std::sin(k * kPi)));
        }
    }
}

void PaintBoxBody(WorldPainter& w, const game::Box& box, const BoxShape& s) {
    const Rgba card = BoxColor(box);
    const Vec3 c = s.centre;
    const float hx = s.size.x * 0.5f, hz = s.size.z * 0.5f, top = c.y + s.size.y;
    w.Cuboid({c.x, c.y + s.size.y * 0.5f, c.z}, s.size, s.rotation, card, false);
    // A darker band along the front and a printed paw mark, so the crate reads as cardboard.
    const float band = s.size.y * 0.12f;
    w.Face({{c.x - hx, top - band, c.z - hz - 0.002f},
            {c.x + hx, top - band, c.z - hz - 0.002f},
            {c.x + hx, top, c.z - hz - 0.002f},
            {c.x - hx, top, c.z - hz - 0.002f}},
           {0, 0, -1}, palette::kCardboardDark);
    const ProjectedPoint mark = w.view().Project({c.x, c.y + s.size.y * 0.42f, c.z - hz - 0.01f});
    const float ppu = w.view().PixelsPerUnit({c.x, c.y, c.z - hz});
    const float r = std::min(hx, s.size.y * 0.5f) * 0.32f * ppu;
    const Rgba ink = card.Shade(0.7f);
    w.list().Ellipse({mark.screen.x, mark.screen.y + r * 0.25f}, {r * 0.55f, r * 0.45f}, 0, ink);
    for (int i = 0; i < 4; ++i) {
        const float a = kPi * (1.15f + 0.23f * i);
        w.list().Circle({mark.screen.x + std::cos(a) * r * 0.85f, mark.screen.y + std::sin(a) * r * 0.8f},
                        r * 0.2f, ink);
    }
    const float angle = s.openness * kPi * 0.72f;
    if (s.openness <= 0.02f) {
        // Closed: the two long flaps meet in the middle under a strip of tape.
        w.Face({{c.x - hx, top, c.z - hz},
                {c.x - hx, top, c.z + hz},
                {c.x + hx, top, c.z + hz},
                {c.x + hx, top, c.z - hz}},
               {0, 1, 0}, card.Shade(1.05f));
        w.Polygon({{c.x - hx, top + 0.001f, c.z - 0.01f},
                   {c.x + hx, top + 0.001f, c.z - 0.01f},
                   {c.x + hx, top + 0.001f, c.z + 0.01f},
                   {c.x - hx, top + 0.001f, c.z + 0.01f}},
                  card.Shade(0.6f));
        w.Polygon({{c.x - 0.09f, top + 0.002f, c.z - hz},
                   {c.x + 0.09f, top + 0.002f, c.z - hz},
                   {c.x + 0.09f, top + 0.002f, c.z + hz},
                   {c.x - 0.09f, top + 0.002f, c.z + hz}},
                  palette::kTape);
        return;
    }
    PaintFlap(w, Flap({c.x - hx, top, c.z - hz}, {c.x - hx, top, c.z + hz}, {1, 0, 0}, hx * 0.6f, angle),
              card);
    PaintFlap(w,
              Flap({c.x + hx, top, c.z - hz}, {c.x + hx, top, c.z + hz}, {-1, 0, 0}, hx * 0.6f,
                   kPi - angle * 0.95f),
              card);
    PaintFlap(w, Flap({c.x - hx, top, c.z - hz}, {c.x + hx, top, c.z - hz}, {0, 0, 1}, hz, kPi - angle),
              card);
}

CatPose PoseOf(const WorldPainter& w, const game::Cat& cat, const BoxShape* box) {
    CatPose p;
    const engine::Transform* t = cat.transform();
    const engine::Animator* anim = cat._animator;
    p.catId = cat.ID;
    p.now = Now(cat);
    p.feet = t->position();
    const Vec3 scale = t->lossyScale();
    p.sx = std::abs(scale.x);
    p.sy = std::abs(scale.y);
    p.inBox = box != nullptr;
    if (box && box->openness < 0.35f)
        return p;  // tucked in under the closed lid
    if (p.sx < 0.01f || p.sy < 0.01f)
        return p;
    p.visible = true;

    p.running = anim && anim->GetBool("IsRunning");
    const double sleptAt = anim ? anim->LastTriggerTime("Sleep") : -1;
    const double jumpedAt = anim ? anim->LastTriggerTime("Jump") : -1;
    p.sleeping = sleptAt >= 0 && sleptAt >= jumpedAt;
    const std::string idle = anim ? anim->CurrentStateName() : std::string();
    const float phase = anim && anim->CurrentState() ? anim->CurrentState()->normalizedOffset * 6.28f : 0.0f;

    // Motion read from the animator: a bouncy trot, slow breathing, the idle variations; none of it with
    // reduced motion (the walk itself is the game's and stays).
    p.calm = w.style.reduceMotion;
    float bob = 0, headTurn = 0, stretch = 1, tailSpeed = p.calm ? 0.0f : 1.6f;
    if (p.calm) {
    } else if (p.running) {
        bob = std::abs(std::sin(p.now * 15.0f)) * 0.07f;
        p.lean = std::sin(p.now * 15.0f) * 0.04f;
        tailSpeed = 5;
    } else if (!p.sleeping) {
        bob = (std::sin(p.now * 2.2f + phase) * 0.5f + 0.5f) * 0.015f;
        if (idle == "IdleLook")
            headTurn = std::sin(p.now * 0.9f + phase) * 0.55f;
        else if (idle == "IdleTail")
            tailSpeed = 4.0f;
        else if (idle == "IdleStretch")
            stretch = 1.0f + 0.06f * std::max(0.0f, std::sin(p.now * 0.8f + phase));
    }
    p.wag = p.now * tailSpeed + phase;

    // The turn of the cat in camera space: x shifts the face, z > 0 means it looks away.
    const Vec3 fwd = w.view().ToCamera(t->forward());
    p.side = std::clamp(fwd.x, -1.0f, 1.0f) + headTurn;
    p.away = fwd.z > 0.35f && !p.sleeping;
    p.selected = Selected(cat.highlighter);
    // The hint: unless motion is reduced, a hop.
    p.glow = BlinkGlow(cat.highlighter ? cat.highlighter->blinkAnimator : anim);
    if (p.glow > 0 && !p.calm)
        bob += 0.16f * p.glow;

    const float ppu = w.view().PixelsPerUnit(p.feet);
    auto at = [&](float up) { return w.view().Project(p.feet + Vec3(0, (up + bob) * p.sy, 0)).screen; };
    p.u = ppu * p.sx * 1.15f;
    p.glowAt = at(0.38f);
    p.body = at(0.24f) + Vec2(p.lean * p.u, 0);
    p.head = at(0.56f * stretch) + Vec2((p.side * 0.06f + p.lean) * p.u, 0);
    // Paws: alternate while trotting.
    for (int i = 0; i < 2; ++i) {
        const float sgn = i == 0 ? -1.0f : 1.0f;
        const float lift = p.running ? std::max(0.0f, std::sin(p.now * 15.0f + i * kPi)) * 0.05f : 0.0f;
        p.paws[i] = at(0.05f + lift - bob) + Vec2(sgn * 0.12f * p.u, 0);
    }
    return p;
}

void PaintCatShadow(WorldPainter& w, const CatPose& p) {
    if (!p.visible || p.inBox)
        return;
    const float height = std::max(0.0f, p.feet.y);
    w.GroundShadow({p.feet.x, 0.004f, p.feet.z}, Vec2(0.34f, 0.26f) * p.sx / (1 + height * 1.5f),
                   1 / (1 + height * 2));
}

void PaintCatMarks(WorldPainter& w, const CatPose& p) {
    if (!p.visible)
        return;
    if (p.selected) {
        const float pulse = 0.5f + 0.5f * std::sin(p.now * 8.0f);
        PaintSelectionTile(w, {p.feet.x, (p.inBox ? p.feet.y : 0.0f) + 0.006f, p.feet.z}, {0.92f, 0.92f},
                           0.3f, 0.5f + 0.35f * pulse);
    }
    // The hint: a bold two-tone ring on the floor around the cat.
    if (p.glow > 0) {
        const Vec3 ringAt{p.feet.x, (p.inBox ? p.feet.y : 0.0f) + 0.007f, p.feet.z};
        PaintHintRing(w, ringAt, 0.46f, p.glow);
        // A glow and a thick dark-and-yellow outline around the cat's silhouette: plain on every fur.
        const float u = p.u, bodyR = 0.27f * u, headR = 0.215f * u;
        w.list().SoftCircle(p.glowAt, 0.7f * u, Rgba{255, 248, 190, 255}.WithAlpha(0.9f * p.glow), 0.45f);
        for (const auto& [grow, color] :
             {std::pair{0.16f * u, palette::kHintEdge}, std::pair{0.11f * u, palette::kHint}}) {
            const Rgba c = color.WithAlpha(p.glow);
            w.list().Ellipse(p.body, {bodyR * 1.06f + grow, bodyR * 0.96f + grow}, p.lean, c);
            w.list().Circle(p.head, headR * 1.06f + grow, c);
            for (float e : {-1.0f, 1.0f})
                w.list().Circle(p.head + Vec2(e * headR * 0.85f, -headR * 0.9f), headR * 0.2f + grow, c);
        }
    }
}

void PaintCatTail(WorldPainter& w, const CatPose& p) {
    const CatKindStyle& kind = KindStyle(p.catId);
    const Rgba fur = kind.fur, edge = kind.fur.Shade(0.68f);
    const float u = p.u;
    auto tail = [&](Rgba color, float width) {
        const float dir = p.side >= 0 ? -1.0f : 1.0f;
        std::vector<Vec2> pts;
        for (int i = 0; i <= 10; ++i) {
            const float k = i / 10.0f;
            const float wag = std::sin(p.wag + k * 2.5f) * 0.08f * k;
            pts.emplace_back(p.body.x + dir * (0.18f + 0.16f * k + wag) * u,
                             p.body.y + (0.06f - 0.32f * k * k) * u);
        }
        w.list().Polyline(pts, width, color);
    };
    tail(edge, 0.12f * u);
    tail(fur, 0.08f * u);
}

void PaintCatPaws(WorldPainter& w, const CatPose& p) {
    const CatKindStyle& kind = KindStyle(p.catId);
    const Rgba edge = kind.fur.Shade(0.68f), accent = kind.accent;
    for (const Vec2& paw : p.paws) {
        w.list().Ellipse(paw, {0.085f * p.u, 0.06f * p.u}, 0, edge);
        w.list().Ellipse(paw + Vec2(0, -0.01f * p.u), {0.07f * p.u, 0.047f * p.u}, 0, accent);
    }
}

void PaintCatTorso(WorldPainter& w, const CatPose& p) {
    const CatKindStyle& kind = KindStyle(p.catId);
    const Rgba fur = kind.fur, edge = kind.fur.Shade(0.68f), accent = kind.accent;
    const float u = p.u, side = p.side, lean = p.lean;
    const Vec2 body = p.body, head = p.head;
    const float bodyR = 0.27f * u, headR = 0.215f * u;
    w.list().Ellipse(body, {bodyR * 1.06f, bodyR * 0.96f}, lean, edge);
    w.list().Ellipse(body, {bodyR, bodyR * 0.9f}, lean, fur);
    if (!p.away) {
        const Vec2 belly = body + Vec2(side * 0.05f * u, 0.03f * u);
        w.list().Ellipse(belly, {bodyR * 0.55f, bodyR * 0.6f}, 0, accent);
    }
    // Head with ears.
    for (float s : {-1.0f, 1.0f}) {
        const Vec2 base = head + Vec2(s * headR * 0.55f, -headR * 0.45f);
        const Vec2 tip = head + Vec2(s * headR * 0.95f + side * headR * 0.1f, -headR * 1.18f);
        w.list().Triangle(base + Vec2(-s * headR * 0.42f, headR * 0.18f), tip,
                          base + Vec2(s * headR * 0.4f, headR * 0.4f), edge);
        if (!p.away)
            w.list().Triangle(base + Vec2(-s * headR * 0.2f, headR * 0.08f),
                              tip + Vec2(-s * headR * 0.08f, headR * 0.2f),
                              base + Vec2(s * headR * 0.22f, headR * 0.25f), accent);
    }
    w.list().Circle(head, headR * 1.06f, edge);
    w.list().Circle(head, headR, fur);
    if (p.away)
        return;
    const Vec2 face = head + Vec2(side * headR * 0.28f, headR * 0.05f);
    w.list().Ellipse(face + Vec2(0, headR * 0.34f), {headR * 0.42f, headR * 0.28f}, 0, accent);
    const Rgba ink = palette::kInk;
    for (float s : {-1.0f, 1.0f}) {
        const Vec2 eye = face + Vec2(s * headR * 0.36f, -headR * 0.05f);
        if (p.sleeping) {
            w.list().Polyline(
                {eye + Vec2(-headR * 0.16f, 0), eye + Vec2(0, headR * 0.08f), eye + Vec2(headR * 0.16f, 0)},
                std::max(1.2f, headR * 0.08f), ink);
        } else {
            w.list().Ellipse(eye, {headR * 0.11f, headR * 0.15f}, 0, ink);
            w.list().Circle(eye + Vec2(headR * 0.04f, -headR * 0.05f), headR * 0.04f,
                            Rgba{255, 255, 255, 230});
        }
    }
    w.list().Triangle(face + Vec2(-headR * 0.09f, headR * 0.2f), face + Vec2(headR * 0.09f, headR * 0.2f),
                      face + Vec2(0, headR * 0.3f), Rgba{228, 112, 122, 255});
}

Vec2 CatTagAt(const CatPose& p) {
    const float headR = 0.215f * p.u;
    return p.head + Vec2((p.side * 0.1f + p.lean + 0.36f) * headR, headR * 1.0f);
}

void PaintCatTag(WorldPainter& w, const CatPose& p) {
    // A red collar under the chin with the kind's tag hanging from it, off to one side so it reads as
    // a tag and not as a mouth; drawn over the rest of the cat so the symbol shows whole on every cat:
    // colour is never the only cue. Everything is placed from the tag, which is the piece's anchor.
    const float headR = 0.215f * p.u;
    const Vec2 tag = CatTagAt(p);
    const Vec2 neck = tag - Vec2(0.36f * headR, 0.16f * headR);
    w.list().Polyline(
        {neck + Vec2(-0.66f * headR, -0.16f * headR), neck, neck + Vec2(0.66f * headR, -0.16f * headR)},
        std::max(1.5f, 0.17f * headR), palette::kCollar);
    PaintKindTag(w.list(), KindStyle(p.catId).symbol, tag, 0.17f * p.u, w.style.kindSymbols);
}

void PaintCatDreams(WorldPainter& w, const CatPose& p) {
    if (!p.visible || !p.sleeping || p.calm || p.away)
        return;
    // A drifting "z z" above the sleeper.
    const float headR = 0.215f * p.u;
    for (int i = 0; i < 2; ++i) {
        const float k = std::fmod(p.now * 0.5f + i * 0.5f, 1.0f);
        const float zs = headR * (0.35f + 0.25f * k);
        const Vec2 zc = p.head + Vec2((0.9f + 0.4f * k) * headR, -(1.1f + 1.4f * k) * headR);
        const Rgba zc_color = Rgba{255, 255, 255, 255}.WithAlpha(std::sin(k * kPi));
        w.list().Polyline({zc + Vec2(-zs, -zs), zc + Vec2(zs, -zs), zc + Vec2(-zs, zs), zc + Vec2(zs, zs)},
                          std::max(1.5f, zs * 0.28f), zc_color);
    }
}

void PaintCat(WorldPainter& w, const game::Cat& cat, const BoxShape* box) {
    const CatPose p = PoseOf(w, cat, box);
    if (!p.visible)
        return;
    PaintCatShadow(w, p);
    PaintCatMarks(w, p);
    if (!p.away)
        PaintCatTail(w, p);
    PaintCatPaws(w, p);
    PaintCatTorso(w, p);
    if (p.away)
        PaintCatTail(w, p);
    PaintCatTag(w, p);
    PaintCatDreams(w, p);
}

}  // namespace app
