// Readability of shipped levels as a player sees them, measured on the pixels the app draws headless:
// each kind's symbol shows on every cat and is big enough on every badge, the kinds' colours stay apart
// under colour-vision-deficiency simulations, badge counts are tall enough and badges never cover each
// other, the hint shows on every cat, a night preset darkens the board itself, not only the sky, and the
// high contrast switch rims the selection and lifts the captions and switches out of their faint colours.
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "app/render/actor_painter.hpp"
#include "app/render/palette.hpp"
#include "app/render/scene_renderer.hpp"
#include "app_fixture.hpp"
#include "content/level_file.hpp"
#include "content/level_list.hpp"
#include "content/level_ui_builder.hpp"
#include "content/lighting_presets.hpp"
#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "game/flow/game_settings.hpp"
#include "game/presentation/actor_highlighter.hpp"
#include "game/presentation/box_ui.hpp"
#include "game/presentation/lighting_settings.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"
#include "game/ui/intro_card.hpp"

namespace app_testing {
namespace {

using engine::Vec2;
using engine::Vec3;

/// The shipped level with the most cells (the one where everything is smallest on screen), or with
/// the most kinds of cat.
int LargestShippedLevel(bool byKinds = false) {
    content::LevelList list;
    std::string error;
    const auto assets = app::DefaultAssetsDir();
    EXPECT_TRUE(content::LoadLevelList(assets / "levels" / "levels.json", list, error)) << error;
    int best = 1, bestCells = 0;
    for (std::size_t i = 0; i < list.levels.size(); ++i) {
        const auto parsed = content::LoadLevelFile((assets / list.levels[i].scene).string());
        if (!parsed.ok())
            continue;
        std::set<int> kinds;
        for (const auto& c : parsed.level->cats)
            kinds.insert(c.id);
        const int score = byKinds ? int(kinds.size()) : parsed.level->columns * parsed.level->rows;
        if (score > bestCells) {
            bestCells = score;
            best = int(i) + 1;
        }
    }
    return best;
}

// ---- colour science -----------------------------------------------------------------------------

float Linear(float c) {
    c /= 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float Encoded(float l) {
    l = std::clamp(l, 0.0f, 1.0f);
    return 255.0f * (l <= 0.0031308f ? 12.92f * l : 1.055f * std::pow(l, 1 / 2.4f) - 0.055f);
}

using Matrix = std::array<std::array<float, 3>, 3>;

// Full-severity (1.0) simulation matrices for linear RGB from G. M. Machado, M. M. Oliveira and
// L. A. F. Fernandes, "A Physiologically-based Model for Simulation of Color Vision Deficiency",
// IEEE Transactions on Visualization and Computer Graphics 15(6), 2009, table of severity 1.0.
struct Deficiency {
    const char* name;
    Matrix m;
};
const Deficiency kDeficiencies[] = {
    {"protanopia",
     {{{0.152286f, 1.052583f, -0.204868f},
       {0.114503f, 0.786281f, 0.099216f},
       {-0.003882f, -0.048116f, 1.051998f}}}},
    {"deuteranopia",
     {{{0.367322f, 0.860646f, -0.227968f},
       {0.280085f, 0.672501f, 0.047413f},
       {-0.011820f, 0.042940f, 0.968881f}}}},
    {"tritanopia",
     {{{1.255528f, -0.076749f, -0.178779f},
       {-0.078411f, 0.930809f, 0.147602f},
       {0.004733f, 0.691367f, 0.303900f}}}},
};

std::array<float, 3> Simulate(SDL_Color c, const Matrix& m) {
    const float l[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    std::array<float, 3> out{};
    for (int i = 0; i < 3; ++i)
        out[i] = Encoded(m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2]);
    return out;
}

/// CIELAB (D65) of an sRGB colour given as floats 0..255.
std::array<float, 3> Lab(const std::array<float, 3>& rgb) {
    const float r = Linear(rgb[0]), g = Linear(rgb[1]), b = Linear(rgb[2]);
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

/// Colour difference (CIE76 delta E) of two colours as seen with a deficiency.
float DeltaE(SDL_Color a, SDL_Color b, const Matrix& m) {
    const auto la = Lab(Simulate(a, m)), lb = Lab(Simulate(b, m));
    return std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                     (la[2] - lb[2]) * (la[2] - lb[2]));
}

float Luminance(SDL_Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

// ---- the fixture --------------------------------------------------------------------------------

class ReadabilityTest : public AppTest {
protected:
    void OpenLevel(int level, int w = 540, int h = 960) {
        app::AppOptions o;
        o.levelNumber = level;
        o.windowWidth = w;
        o.windowHeight = h;
        OpenApp(o);
        RunFrames(3);
        // A level that brings something new opens with its card; the player taps it away first.
        if (auto* card = app_->runtime().FindObjectOfType<game::ui::IntroCard>(); card && card->IsShowing()) {
            card->OnTap();
            RunFrames(1);
        }
    }

    /// Draws the current state again without moving the game on.
    void Redraw() { app_->Frame(0.0f, false); }

    /// The frame as drawn, and the same frame without the kinds' symbols.
    std::pair<std::vector<SDL_Color>, std::vector<SDL_Color>> CaptureWithAndWithoutSymbols() {
        Redraw();
        auto with = Capture();
        app_->sceneRenderer().drawKindSymbols = false;
        Redraw();
        auto without = Capture();
        app_->sceneRenderer().drawKindSymbols = true;
        return {std::move(with), std::move(without)};
    }

    std::vector<SDL_Color> Capture() {
        const int w = app_->pixelWidth(), h = app_->pixelHeight();
        std::vector<SDL_Color> px(std::size_t(w) * std::size_t(h));
        EXPECT_EQ(SDL_RenderReadPixels(app_->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4),
                  0)
            << SDL_GetError();
        return px;
    }

    void Save(const std::string& name) {
        const char* dir = std::getenv("CATNAP_SCREENSHOT_DIR");
        if (!dir)
            return;
        std::string error;
        EXPECT_TRUE(app_->SaveScreenshot(std::filesystem::path(dir) / name, error)) << error;
    }

    /// The screen rectangle around a cat (SDL pixels), clipped to the screen.
    SDL_Rect AreaOf(const game::Cat& cat) {
        const app::View& v = app_->sceneRenderer().view();
        const Vec3 feet = cat.transform()->position();
        const float ppu = v.PixelsPerUnit(feet);
        const Vec2 c = v.Project(feet + Vec3(0, 0.35f, 0)).screen;
        SDL_Rect r{int(c.x - 0.6f * ppu), int(c.y - 0.7f * ppu), int(1.2f * ppu), int(1.2f * ppu)};
        const int w = app_->pixelWidth(), h = app_->pixelHeight();
        r.x = std::clamp(r.x, 0, w - 1);
        r.y = std::clamp(r.y, 0, h - 1);
        r.w = std::min(r.w, w - r.x);
        r.h = std::min(r.h, h - r.y);
        return r;
    }

    /// Pixels in `r` that differ by more than `threshold` between two captures.
    int Changed(const std::vector<SDL_Color>& a, const std::vector<SDL_Color>& b, SDL_Rect r, int threshold) {
        const int w = app_->pixelWidth(), h = app_->pixelHeight();
        int n = 0;
        for (int y = std::max(0, r.y); y < std::min(h, r.y + r.h); ++y) {
            for (int x = std::max(0, r.x); x < std::min(w, r.x + r.w); ++x) {
                const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
                n += ColorDistance(a[i], b[i]) > threshold;
            }
        }
        return n;
    }

    /// Counts, per kind, the pixels its symbol adds on the least visible cat of the kind.
    void MeasureSymbols(int level, int w, int h, int minPixels, std::set<int>& seen);

    /// The free cats of the level, grouped by kind.
    std::map<int, std::vector<game::Cat*>> CatsByKind() {
        std::map<int, std::vector<game::Cat*>> out;
        for (game::Cat* c : app_->runtime().FindObjectsOfType<game::Cat>()) {
            if (!c->IsLocked())
                out[c->ID].push_back(c);
        }
        return out;
    }
};

struct KindCase {
    int id;
    app::KindSymbol symbol;
};

// Every kind the shipped levels use, with the symbol it wears.
const KindCase kKinds[] = {{1, app::KindSymbol::Circle}, {2, app::KindSymbol::Triangle},
                           {3, app::KindSymbol::Square}, {4, app::KindSymbol::Star},
                           {5, app::KindSymbol::Heart},  {6, app::KindSymbol::Diamond}};

TEST_F(ReadabilityTest, EveryKindsSymbolShowsOnEveryCat) {
    struct Size {
        int w, h, minPixels;
    } sizes[] = {{540, 960, 40}, {320, 480, 14}};
    // The smallest cats, and the board with the most kinds.
    const int levels[] = {LargestShippedLevel(), LargestShippedLevel(true)};
    std::set<int> seen;
    for (const Size& size : sizes) {
        for (const int level : levels) {
            SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " level " +
                         std::to_string(level));
            MeasureSymbols(level, size.w, size.h, size.minPixels, seen);
        }
    }
    EXPECT_EQ(seen.size(), std::size(kKinds)) << "every kind was measured on a shipped board";
}

void ReadabilityTest::MeasureSymbols(int level, int w, int h, int minPixels, std::set<int>& seen) {
    {
        OpenLevel(level, w, h);
        const auto [with, without] = CaptureWithAndWithoutSymbols();
        auto byKind = CatsByKind();
        for (const KindCase& k : kKinds) {
            SCOPED_TRACE("kind " + std::to_string(k.id));
            EXPECT_EQ(app::KindStyle(k.id).symbol, k.symbol);
            auto it = byKind.find(k.id);
            if (it == byKind.end())
                continue;  // not on this board
            int fewest = 1 << 30;
            for (game::Cat* cat : it->second)
                fewest = std::min(fewest, Changed(with, without, AreaOf(*cat), 60));
            RecordProperty("symbol_pixels_" + std::to_string(w) + "x" + std::to_string(h) + "_level_" +
                               std::to_string(level) + "_kind_" + std::to_string(k.id),
                           fewest);
            EXPECT_GE(fewest, minPixels) << "symbol pixels on the least visible cat of the kind";
            seen.insert(k.id);
        }
        app_.reset();
    }
}

TEST_F(ReadabilityTest, EveryBadgesSymbolIsBigEnoughToTellTheKind) {
    // The symbol is a badge's one cue besides the fur colour. On the boards where badges are smallest
    // (the most cells, the most kinds) every badge's symbol covers an area that grows with the count's
    // size: a shape a few pixels across reads as a dot, whatever its kind.
    struct Size {
        int w, h;
    } sizes[] = {{540, 960}, {390, 844}, {320, 480}, {1080, 1920}};
    const int levels[] = {LargestShippedLevel(), LargestShippedLevel(true)};
    for (const Size& size : sizes) {
        for (const int level : levels) {
            SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " level " +
                         std::to_string(level));
            OpenLevel(level, size.w, size.h);
            const auto [with, without] = CaptureWithAndWithoutSymbols();
            const auto& badges = app_->sceneRenderer().badges();
            int fewest = 1 << 30, faces = 0;
            float countPx = 0;
            for (const app::BadgeLayout& b : badges) {
                if (!b.badge->_image || !b.badge->_image->IsActiveAndEnabled())
                    continue;  // a tick
                // The face's square, inside its own pill: cats behind the pill are hidden there.
                const float reach = b.faceRadius * 1.1f;
                const int x0 = int(std::max(b.face.x - reach, b.rect.x));
                const int y0 = int(std::max(b.face.y - reach, b.rect.y));
                const int x1 = int(std::min(b.face.x + reach, b.rect.x + b.rect.w));
                const int y1 = int(std::min(b.face.y + reach, b.rect.y + b.rect.h));
                fewest = std::min(fewest, Changed(with, without, {x0, y0, x1 - x0, y1 - y0}, 60));
                countPx = b.countPx;
                ++faces;
            }
            ASSERT_GT(faces, 0);
            RecordProperty("badge_symbol_pixels_" + std::to_string(size.w) + "x" + std::to_string(size.h) +
                               "_level_" + std::to_string(level),
                           fewest);
            EXPECT_GE(fewest, int(0.08f * countPx * countPx))
                << "symbol pixels on the least visible badge, counts " << countPx << " px";
            app_.reset();
        }
    }
}

TEST_F(ReadabilityTest, KindColoursStayApartUnderColourVisionDeficiencies) {
    // The shipped board with the most kinds.
    OpenLevel(LargestShippedLevel(true));
    auto byKind = CatsByKind();
    std::map<int, SDL_Color> fur;
    Redraw();
    const auto with = Capture();
    for (auto& [id, cats] : byKind) {
        // The fur is the colour the cat adds most of: the commonest colour among the pixels that change
        // when the cat goes.
        game::Cat* cat = cats.front();
        cat->gameObject()->SetActive(false);
        Redraw();
        const auto without = Capture();
        cat->gameObject()->SetActive(true);
        const SDL_Rect r = AreaOf(*cat);
        std::map<Uint32, int> counts;
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) {
                const std::size_t i = std::size_t(y) * std::size_t(app_->pixelWidth()) + std::size_t(x);
                if (ColorDistance(with[i], without[i]) > 30)
                    ++counts[Uint32(with[i].r) << 16 | Uint32(with[i].g) << 8 | with[i].b];
            }
        }
        ASSERT_FALSE(counts.empty());
        const auto top = std::max_element(counts.begin(), counts.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
        fur[id] = {Uint8(top->first >> 16), Uint8(top->first >> 8), Uint8(top->first), 255};
    }
    EXPECT_GE(fur.size(), 5u) << "a shipped board shows most kinds";
    for (const Deficiency& d : kDeficiencies) {
        for (auto a = fur.begin(); a != fur.end(); ++a) {
            for (auto b = std::next(a); b != fur.end(); ++b) {
                const float e = DeltaE(a->second, b->second, d.m);
                EXPECT_GE(e, 15.0f) << d.name << ": kinds " << a->first << " and " << b->first;
            }
        }
    }
    // The palette itself, every kind the app has a look for, not only those on this board.
    for (const Deficiency& d : kDeficiencies) {
        for (int a = 1; a <= app::kKindStyleCount; ++a) {
            for (int b = a + 1; b <= app::kKindStyleCount; ++b) {
                const app::Rgba ca = app::KindStyle(a).fur, cb = app::KindStyle(b).fur;
                EXPECT_GE(DeltaE({ca.r, ca.g, ca.b, 255}, {cb.r, cb.g, cb.b, 255}, d.m), 15.0f)
                    << d.name << ": palette kinds " << a << " and " << b;
            }
        }
    }
}

TEST_F(ReadabilityTest, BadgeCountsAreTallAndBadgesNeverCoverEachOther) {
    struct Size {
        int w, h;
        int minDigit;
    } sizes[] = {{540, 960, 12}, {1080, 1920, 24}, {1280, 720, 12}, {320, 480, 8}};
    const int level = LargestShippedLevel();
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        OpenLevel(level, size.w, size.h);
        Redraw();
        const auto px = Capture();
        const auto& badges = app_->sceneRenderer().badges();
        ASSERT_FALSE(badges.empty());
        int shortest = 1 << 30, counted = 0;
        for (const app::BadgeLayout& b : badges) {
            if (!b.showsCount)
                continue;
            // Rows of the count area holding ink: the drawn digit's height.
            int first = -1, last = -1;
            // Only the middle of the count: the pill's rounded ends may show a dark cat behind them.
            const int x0 = std::max(0, int(b.count.x - b.countPx * 0.3f));
            const int x1 = std::min(app_->pixelWidth(), int(b.count.x + b.countPx * 0.3f));
            const int y0 = std::max(0, int(b.rect.y) + 2);
            const int y1 = std::min(app_->pixelHeight(), int(b.rect.y + b.rect.h) - 2);
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const SDL_Color c = px[std::size_t(y) * std::size_t(app_->pixelWidth()) + std::size_t(x)];
                    if (ColorDistance(c, {62, 48, 44, 255}) < 120) {
                        first = first < 0 ? y : first;
                        last = y;
                        break;
                    }
                }
            }
            ASSERT_GE(first, 0) << "no count drawn in its badge";
            shortest = std::min(shortest, last - first + 1);
            ++counted;
        }
        ASSERT_GT(counted, 0);
        RecordProperty("digit_height_" + std::to_string(size.w) + "x" + std::to_string(size.h), shortest);
        EXPECT_GE(shortest, size.minDigit);
        for (std::size_t i = 0; i < badges.size(); ++i) {
            for (std::size_t j = i + 1; j < badges.size(); ++j) {
                const SDL_FRect &a = badges[i].rect, &b = badges[j].rect;
                const bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
                EXPECT_FALSE(overlap) << "badges " << i << " and " << j;
            }
        }
        app_.reset();
    }
}

TEST_F(ReadabilityTest, LargerBadgesMakeTheCountsBiggerAndStayOnTheirBoxes) {
    const int level = LargestShippedLevel();
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{390, 844}, std::pair{360, 640}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        OpenLevel(level, w, h);
        game::GameSettings::SetLargerBadgesOn(false);  // the size before kept it on
        Redraw();
        const float normal = app_->sceneRenderer().badges().front().countPx;
        game::GameSettings::SetLargerBadgesOn(true);
        Redraw();
        const auto& badges = app_->sceneRenderer().badges();
        EXPECT_GT(badges.front().countPx, normal * 1.2f);
        for (std::size_t i = 0; i < badges.size(); ++i) {
            for (std::size_t j = i + 1; j < badges.size(); ++j) {
                const SDL_FRect &a = badges[i].rect, &b = badges[j].rect;
                EXPECT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
                    << "larger badges " << i << " and " << j << " overlap";
                // A box's badges (the same point to show) stay one row, side by side.
                if (badges[i].tail == badges[j].tail) {
                    EXPECT_FLOAT_EQ(a.y, b.y) << "badges " << i << " and " << j << " of one box split up";
                    EXPECT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w);
                }
            }
        }
        app_.reset();
    }
}

TEST_F(ReadabilityTest, ReducedMotionStillsTheIdleCats) {
    OpenLevel(LargestShippedLevel());
    auto frameChange = [&] {
        Redraw();
        const auto a = Capture();
        RunFrames(30);  // half a second of idling
        const auto b = Capture();
        int changed = 0;
        for (auto& [id, cats] : CatsByKind()) {
            for (game::Cat* cat : cats)
                changed += Changed(a, b, AreaOf(*cat), 30);
        }
        return changed;
    };
    EXPECT_GT(frameChange(), 0) << "idle cats breathe and wag";
    game::GameSettings::SetReduceMotionOn(true);
    EXPECT_EQ(frameChange(), 0) << "with reduced motion they hold still";
}

TEST_F(ReadabilityTest, TheHintShowsPlainlyOnEveryKind) {
    OpenLevel(LargestShippedLevel());
    game::GameSettings::SetReduceMotionOn(true);  // keeps the idle cats still between the two frames
    Redraw();
    const auto before = Capture();
    auto byKind = CatsByKind();
    for (auto& [id, cats] : byKind)
        cats.front()->BlinkHint(false, 5.0f);
    game::Box* box = app_->runtime().FindObjectsOfType<game::Box>().front();
    box->BlinkHint(false, 5.0f);
    RunFrames(12);  // 0.2 s into the blink
    const auto during = Capture();
    for (auto& [id, cats] : byKind) {
        SCOPED_TRACE("kind " + std::to_string(id));
        // A strong change (not a faint glow) around the hinted cat.
        const int strong = Changed(before, during, AreaOf(*cats.front()), 150);
        const SDL_Rect r = AreaOf(*cats.front());
        EXPECT_GE(strong, r.w * r.h / 10) << "pixels changed strongly by the hint";
    }
    // The hinted box gets its frame: a strong change along the crate's footprint.
    const app::View& v = app_->sceneRenderer().view();
    const app::BoxShape shape = app::ShapeOf(*box);
    const Vec3 c = shape.centre;
    const float ppu = v.PixelsPerUnit(c);
    const Vec2 at = v.Project(c).screen;
    const float reach = (std::max(shape.size.x, shape.size.z) * 0.5f + 0.4f) * ppu;
    const SDL_Rect around{int(at.x - reach), int(at.y - reach), int(2 * reach), int(2 * reach)};
    EXPECT_GE(Changed(before, during, around, 150), int(ppu * 2)) << "the crate's hint frame";
}

/// Contrast ratio of two colours by relative luminance, as the web's accessibility guidelines have it.
float ContrastRatio(SDL_Color a, SDL_Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST_F(ReadabilityTest, HighContrastRimsTheSelectionWhateverColoursThePlayerSees) {
    // A selected cat or box is marked on the floor. The usual pale tint is hardly lighter than the grass
    // (about as much as the checker's two greens differ); with the switch, enough of the mark stands
    // out by 3 to 1 in lightness, which holds under every colour-vision deficiency.
    auto open = [&](bool highContrast) {
        OpenLevel(LargestShippedLevel(true));
        game::GameSettings::SetReduceMotionOn(true);  // nothing moves between the captures but the mark
        game::GameSettings::SetHighContrastOn(highContrast);
        Redraw();
        return Capture();
    };
    auto click = [&](Vec3 world) {
        const Vec3 sp = engine::Camera::main(app_->runtime())->WorldToScreenPoint(world);
        PushClick(int(sp.x), app_->pixelHeight() - int(sp.y));
        RunFrames(2);
        Redraw();
    };
    // The pixels of the floor rectangle of half-size `reach` around `at` whose lightness changed by 3
    // to 1 from `before` to now.
    auto strong = [&](const std::vector<SDL_Color>& before, Vec3 at, Vec2 reach) {
        const auto after = Capture();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const float dx : {-reach.x, reach.x}) {
            for (const float dz : {-reach.y, reach.y}) {
                const Vec2 p = app_->sceneRenderer().view().Project({at.x + dx, 0.0f, at.z + dz}).screen;
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
        }
        const int w = app_->pixelWidth(), h = app_->pixelHeight();
        int n = 0;
        for (int y = std::max(0, int(y0)); y < std::min(h, int(y1) + 1); ++y) {
            for (int x = std::max(0, int(x0)); x < std::min(w, int(x1) + 1); ++x) {
                const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
                n += ContrastRatio(before[i], after[i]) >= 3.0f;
            }
        }
        return n;
    };
    for (const bool highContrast : {false, true}) {
        SCOPED_TRACE(highContrast ? "high contrast" : "usual colours");
        const std::string suffix = highContrast ? "_high_contrast" : "";
        // The cat in the front row, whose floor square nothing stands before.
        auto before = open(highContrast);
        game::Cat* cat = nullptr;
        for (auto& [id, cats] : CatsByKind()) {
            for (game::Cat* c : cats) {
                if (!cat || c->transform()->position().z < cat->transform()->position().z)
                    cat = c;
            }
        }
        const Vec3 feet = cat->transform()->position();
        const float ppu = app_->sceneRenderer().view().PixelsPerUnit(feet);
        click(feet + Vec3(0, 0.35f, 0));
        ASSERT_TRUE(cat->highlighter->selectionFrame->activeInHierarchy()) << "the tap selected the cat";
        const int catPixels = strong(before, feet, {0.55f, 0.55f});
        if (highContrast)
            Save("selection-high-contrast-cat.png");
        app_.reset();
        // A box, on a fresh board: a tap with no cat chosen selects it.
        before = open(highContrast);
        game::Box* box = app_->runtime().FindObjectsOfType<game::Box>().front();
        const app::BoxShape shape = app::ShapeOf(*box);
        click(box->transform()->position() + Vec3(0, 0.4f, 0));
        ASSERT_TRUE(box->highlighter->selectionFrame->activeInHierarchy()) << "the tap selected the box";
        const int boxPixels =
            strong(before, shape.centre, {shape.size.x * 0.5f + 0.25f, shape.size.z * 0.5f + 0.25f});
        if (highContrast)
            Save("selection-high-contrast-box.png");
        app_.reset();
        RecordProperty("selection_strong_pixels_cat" + suffix, catPixels);
        RecordProperty("selection_strong_pixels_box" + suffix, boxPixels);
        if (highContrast) {
            // A rim a few pixels wide along at least two sides of the mark.
            EXPECT_GE(catPixels, int(ppu * 4)) << "a selected cat's rim";
            EXPECT_GE(boxPixels, int(ppu * 4)) << "a selected box's rim";
        }
    }
}

TEST_F(ReadabilityTest, HighContrastButtonCaptionsAndSwitchesReadPlainly) {
    // Cream captions and icons on the orange buttons, and the light knob of a switch that is off, stand
    // out by 4.5 and 3 to 1 with the switch (1.9 and 1.6 without it).
    for (const bool highContrast : {false, true}) {
        SCOPED_TRACE(highContrast ? "high contrast" : "usual colours");
        OpenLevel(LargestShippedLevel());
        game::GameSettings::SetHighContrastOn(highContrast);
        game::GameSettings::SetReduceMotionOn(false);  // the switch shown off
        auto rectOf = [&](const std::string& name) {
            for (auto* r : app_->runtime().FindObjectsOfType<engine::RectTransform>()) {
                if (r->gameObject()->name() == name) {
                    const engine::Rect w = r->worldRect();
                    return SDL_FRect{w.x, float(app_->pixelHeight()) - w.yMax(), w.width, w.height};
                }
            }
            ADD_FAILURE() << "nothing named " << name << " is shown";
            return SDL_FRect{};
        };
        const SDL_FRect settings = rectOf(content::kSettingsButton);
        PushClick(int(settings.x + settings.w * 0.5f), int(settings.y + settings.h * 0.5f));
        RunFrames(40);  // the switches' knobs settle
        const auto px = Capture();
        auto at = [&](float x, float y) {
            return px[std::size_t(y) * std::size_t(app_->pixelWidth()) + std::size_t(x)];
        };
        // The close button: its fill under the caption, and the caption's lightest pixel.
        const SDL_FRect close = rectOf(content::kSettingsCloseButton);
        const SDL_Color fill = at(close.x + close.w * 0.5f, close.y + close.h * 0.85f);
        SDL_Color caption = fill;
        for (float y = close.y + close.h * 0.45f; y < close.y + close.h * 0.7f; y += 1) {
            for (float x = close.x + close.w * 0.25f; x < close.x + close.w * 0.75f; x += 1) {
                if (Luminance(at(x, y)) > Luminance(caption))
                    caption = at(x, y);
            }
        }
        // A switch that is off: its knob on the left, the bare track on the right.
        const SDL_FRect sw = rectOf(content::kReduceMotionToggle);
        const SDL_Color knob = at(sw.x + sw.h * 0.5f, sw.y + sw.h * 0.5f);
        const SDL_Color track = at(sw.x + sw.w - sw.h * 0.5f, sw.y + sw.h * 0.5f);
        RecordProperty(std::string("close_caption_contrast") + (highContrast ? "_high" : ""),
                       std::to_string(ContrastRatio(caption, fill)));
        RecordProperty(std::string("off_knob_contrast") + (highContrast ? "_high" : ""),
                       std::to_string(ContrastRatio(knob, track)));
        if (highContrast) {
            Save("settings-high-contrast.png");
            EXPECT_GE(ContrastRatio(caption, fill), 4.5f) << "the close button's caption";
            EXPECT_GE(ContrastRatio(knob, track), 3.0f) << "an off switch's knob on its track";
        } else {
            // The usual look for everyone else: the soft orange and the pale track.
            EXPECT_EQ(ColorDistance(fill, {255, 158, 94, 255}), 0);
            EXPECT_LT(ColorDistance(track, {205, 200, 192, 255}), 6);
        }
        app_.reset();
    }
}

TEST_F(ReadabilityTest, NightDarkensTheBoardNotOnlyTheSky) {
    OpenLevel(LargestShippedLevel());
    std::vector<game::SceneLightSettings> presets;
    std::string error;
    ASSERT_TRUE(content::LoadLightingPresets(app::DefaultAssetsDir() / "lighting.json", presets, error))
        << error;
    const game::SceneLightSettings* night = content::FindPreset(presets, "Night");
    ASSERT_NE(night, nullptr);
    auto lights = app_->runtime().FindObjectsOfType<game::LightingAndEnvironmentSettings>();
    ASSERT_EQ(lights.size(), 1u);
    // Levels name their own lighting (days and evenings along the list): start from the default day.
    const game::SceneLightSettings* defaultDay = content::FindPreset(presets, "Default");
    ASSERT_NE(defaultDay, nullptr);
    lights[0]->baseSettings = defaultDay;
    lights[0]->SetFromBase();

    // What the board shows: the grass in the middle of the board, a cat, a box.
    const app::View& v = app_->sceneRenderer().view();
    game::Cat* cat = CatsByKind().begin()->second.front();
    game::Box* box = app_->runtime().FindObjectsOfType<game::Box>().front();
    struct Probe {
        const char* what;
        Vec3 at;
    };
    const Probe probes[] = {{"cat", cat->transform()->position() + Vec3(0, 0.3f, 0)},
                            {"box", box->transform()->position() + Vec3(0, 0.3f, -0.45f)}};
    Redraw();
    Save("lighting-default.png");
    const auto day = Capture();
    lights[0]->baseSettings = night;
    lights[0]->SetFromBase();
    Redraw();
    Save("lighting-night.png");
    const auto dark = Capture();
    const int w = app_->pixelWidth(), h = app_->pixelHeight();
    auto at = [&](const std::vector<SDL_Color>& px, Vec2 p) {
        return px[std::size_t(std::clamp(int(p.y), 0, h - 1)) * std::size_t(w) +
                  std::size_t(std::clamp(int(p.x), 0, w - 1))];
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        const Vec2 s = v.Project(p.at).screen;
        EXPECT_LT(Luminance(at(dark, s)), Luminance(at(day, s)) * 0.75f);
    }
    // The whole board area: its mean brightness drops, and so does the sky's.
    double dayBoard = 0, nightBoard = 0;
    int n = 0;
    for (int y = h / 4; y < h * 3 / 4; y += 4) {
        for (int x = w / 4; x < w * 3 / 4; x += 4) {
            dayBoard += Luminance(at(day, {float(x), float(y)}));
            nightBoard += Luminance(at(dark, {float(x), float(y)}));
            ++n;
        }
    }
    EXPECT_LT(nightBoard / n, dayBoard / n * 0.7);
    EXPECT_LT(Luminance(at(dark, {2, 2})), Luminance(at(day, {2, 2})) * 0.7f) << "the sky darkens too";
}

}  // namespace
}  // namespace app_testing
