// Keys and canonical poses of the cached actor pieces.
#include "app/render/actor_sprites.hpp"

#include <cmath>

#include "app/render/palette.hpp"
#include "engine/transform.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"

namespace app {

using engine::Vec2;
using engine::Vec3;

namespace {

// Splits a resting cat or box into pieces and hands each to the sprite cache with a key, its place
// on screen, the matching point of the stored drawing and a lambda that paints it. The key and the
// painted pose come from the same rounded steps, so poses that round alike share a piece. Whatever
// is moving goes straight to the painters instead. The calls run from back to front, so their
// order decides what covers what.
constexpr float kTwoPi = 6.28318530718f;
constexpr int kScaleStepsPerOctave = 48;
constexpr int kWagSteps = 32;
constexpr int kSideSteps = 20;  // per unit of turn

// The kind is the first part of a key, and it alone separates pieces whose other fields agree,
// such as the two halves of one box. The values 10 to 16 stay clear of the 30 that starts a badge
// pill's key.
enum PieceKind : std::uint64_t { kShadow = 10, kTail, kPaws, kTorso, kTag, kBoxBack, kBoxBody };

// These four switches are part of each key built here, so changing one of them leads to other
// pieces rather than to those painted under the old setting.
SpriteKey StyleKey(PieceKind kind, const WorldPainter& w) {
    SpriteKey key(kind);
    key.Add(w.style.kindSymbols)
        .Add(w.style.reduceMotion)
        .Add(w.style.largerBadges)
        .Add(w.style.highContrast);
    return key;
}

/// A painter over `list` with the same view and style as `w`.
WorldPainter Beside(const WorldPainter& w, DrawList& list) {
    WorldPainter p(w.view(), list);
    p.style = w.style;
    return p;
}

// Halves go up on both sides of zero, so -2.5 becomes -2, where lround would give -3.
Vec2 Round(Vec2 v) {
    return {std::floor(v.x + 0.5f), std::floor(v.y + 0.5f)};
}

}  // namespace

void DrawCat(SpriteCache& cache, WorldPainter& w, const game::Cat& cat, const BoxShape* box) {
    const CatPose p = PoseOf(w, cat, box);
    if (!p.visible)
        return;
    // The two stretch factors may differ by 1 % of the larger: 1.00 with 0.995 still counts as
    // still, 1.00 with 0.98 does not.
    const bool still = !p.running && std::abs(p.sx - p.sy) <= 0.01f * std::max(p.sx, p.sy);
    if (!still) {
        PaintCat(w, cat, box);
        return;
    }
    // The canonical pose: scale, turn and sway in steps, the body at the origin, the head a whole
    // number of pixels from it.
    const int scaleStep = int(std::lround(std::log2(p.u) * kScaleStepsPerOctave));
    // A turn of 0.33 gives 6.6, so step 7, and is painted as 0.35.
    const int sideStep = int(std::lround(p.side * kSideSteps));
    // The remainder of a negative number is negative in C++, hence the second addition and modulo:
    // step -3 becomes 29, and a full turn of 32 becomes 0.
    const int wagStep = ((int(std::lround(p.wag / kTwoPi * kWagSteps)) % kWagSteps) + kWagSteps) % kWagSteps;
    const Vec2 headOffset = Round(p.head - p.body);
    CatPose q = p;
    // Undoes the logarithm from the rounded step: a scale of 100 gives step 319, which is painted
    // at about 100.1.
    q.u = std::exp2(float(scaleStep) / kScaleStepsPerOctave);
    q.side = float(sideStep) / kSideSteps;
    q.wag = float(wagStep) * kTwoPi / kWagSteps;
    // No key holds the lean, so the stored pose must not depend on it.
    q.lean = 0;
    q.body = Vec2(0);
    q.head = headOffset;
    // The paws sit evenly about the origin, which makes their midpoint the zero point passed when
    // they are drawn below.
    q.paws[0] = Vec2(-0.12f * q.u, 0);
    q.paws[1] = Vec2(0.12f * q.u, 0);
    DrawList& pending = w.list();

    if (!p.inBox) {
        // The floor shadow depends on the view and on the height of a jump.
        const float height = std::max(0.0f, p.feet.y);
        // Size is kept in steps of 1/200 and strength in steps of 1/100, both falling with height.
        // With a width factor of 1 and a jump of 0.4 they are 125 and 56.
        const int size = int(std::lround(p.sx / (1 + height * 1.5f) * 200));
        const int strength = int(std::lround(1 / (1 + height * 2) * 100));
        SpriteKey key = StyleKey(kShadow, w);
        key.Add(w.view().Fingerprint()).Add(scaleStep).Add(size).Add(strength);
        // The anchor stays on the floor below the cat, however high it jumps.
        const ProjectedPoint at = w.view().Project({p.feet.x, 0.004f, p.feet.z});
        CatPose s = p;
        // Taken back from the step, so that each cat with this key would paint the same size: 125
        // gives 0.625.
        s.sx = float(size) / 200.0f;
        s.feet.y = 0;
        cache.Draw(key.value(), at.screen, at.screen, pending, [&](DrawList& list) {
            WorldPainter sw = Beside(w, list);
            // Painted here, at this cat's place and size class; cats of the same row share it.
            sw.GroundShadow({p.feet.x, 0.004f, p.feet.z}, Vec2(0.34f, 0.26f) * s.sx,
                            float(strength) / 100.0f);
        });
    }
    PaintCatMarks(w, p);
    // A lambda because the tail's turn depends on the pose: before paws and torso normally, after
    // them when the cat faces away.
    auto tail = [&] {
        SpriteKey key = StyleKey(kTail, w);
        // Only the sign of the rounded turn counts here; a turn of -0.02 rounds to step 0 and so
        // falls on the positive side.
        key.Add(p.catId).Add(scaleStep).Add(q.side >= 0).Add(wagStep);
        cache.Draw(key.value(), p.body, q.body, pending, [&](DrawList& list) {
            WorldPainter cw = Beside(w, list);
            PaintCatTail(cw, q);
        });
    };
    if (!p.away)
        tail();
    {
        SpriteKey key = StyleKey(kPaws, w);
        key.Add(p.catId).Add(scaleStep);
        // The midpoint of the real paws is laid on the origin of the stored pair.
        cache.Draw(key.value(), (p.paws[0] + p.paws[1]) * 0.5f, Vec2(0), pending, [&](DrawList& list) {
            WorldPainter cw = Beside(w, list);
            PaintCatPaws(cw, q);
        });
    }
    {
        SpriteKey key = StyleKey(kTorso, w);
        // The head offset is already whole, so the casts to int lose nothing.
        key.Add(p.catId).Add(scaleStep).Add(sideStep).Add(int(headOffset.x)).Add(int(headOffset.y));
        key.Add(p.away).Add(p.sleeping);
        cache.Draw(key.value(), p.body, q.body, pending, [&](DrawList& list) {
            WorldPainter cw = Beside(w, list);
            PaintCatTorso(cw, q);
        });
    }
    if (p.away)
        tail();
    {
        SpriteKey key = StyleKey(kTag, w);
        // Keyed by symbol and not by cat id, so kinds with the same symbol share a tag.
        key.Add(int(KindStyle(p.catId).symbol)).Add(scaleStep);
        cache.Draw(key.value(), CatTagAt(p), CatTagAt(q), pending, [&](DrawList& list) {
            WorldPainter cw = Beside(w, list);
            PaintCatTag(cw, q);
        });
    }
    // Painted from the real pose, after the pieces, so it lies over them.
    PaintCatDreams(w, p);
}

namespace {

SpriteKey BoxKey(PieceKind kind, const WorldPainter& w, const game::Box& box, const BoxShape& s) {
    SpriteKey key = StyleKey(kind, w);
    // The shape goes in unrounded, so the slightest change of place, size, rotation or openness
    // makes a new key.
    key.Add(w.view().Fingerprint()).Add(box.isBigBox).Add(s.openness);
    key.Add(s.centre.x).Add(s.centre.y).Add(s.centre.z).Add(s.size.x).Add(s.size.y).Add(s.size.z);
    key.Add(s.rotation.x).Add(s.rotation.y).Add(s.rotation.z).Add(s.rotation.w);
    return key;
}

}  // namespace

void DrawBoxBack(SpriteCache& cache, WorldPainter& w, const game::Box& box, const BoxShape& s) {
    if (!BoxIsStill(box, s)) {
        PaintBoxBack(w, box, s);
        return;
    }
    // The key already fixes view and place, so both anchors are the same point and the piece is
    // not shifted.
    const Vec2 at = w.view().Project(s.centre).screen;
    cache.Draw(BoxKey(kBoxBack, w, box, s).value(), at, at, w.list(), [&](DrawList& list) {
        WorldPainter bw = Beside(w, list);
        PaintBoxBack(bw, box, s);
    });
}

void DrawBoxFront(SpriteCache& cache, WorldPainter& w, const game::Box& box, const BoxShape& s) {
    if (!BoxIsStill(box, s)) {
        PaintBoxFront(w, box, s);
        return;
    }
    const Vec2 at = w.view().Project(s.centre).screen;
    cache.Draw(BoxKey(kBoxBody, w, box, s).value(), at, at, w.list(), [&](DrawList& list) {
        WorldPainter bw = Beside(w, list);
        PaintBoxBody(bw, box, s);
    });
    // Stays outside the cached piece and is painted anew at each call, over the box body.
    PaintNapCue(w, box, s);
}

}  // namespace app
