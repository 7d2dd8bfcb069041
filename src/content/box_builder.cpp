// One box of a level scene, with its slots and badges.
#include "content/box_builder.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/actor_parts.hpp"
#include "content/cat_builder.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/tween_component.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"
#include "game/presentation/box_ui.hpp"
#include "game/rules/box.hpp"

namespace content {

namespace {

using engine::GameObject;
using engine::Vec3;

// Heights are measured from the board at y = 0: the slots lie inside the box's 0.8 and the badges
// float clear above it.
constexpr float kBoxHeight = 0.8f;
constexpr float kSlotHeight = 0.35f;
constexpr float kBadgeHeight = 1.25f;
constexpr float kBadgeSpread = 0.62f;
constexpr float kDisappearTime = 0.35f;

// Markers are numbered from 0 in the order of SlotPlaces, whose places are relative to the box's
// centre and so are set as local positions.
void AddSlotMarkers(engine::Scene& scene, GameObject* box, int slots, float width, float depth) {
    int s = 0;
    for (const Vec3& place : SlotPlaces(slots, width, depth)) {
        GameObject* slot = scene.CreateObject("Slot_" + std::to_string(s++), box->transform());
        slot->SetTag(game::Box::kSlotMarkerTag);
        slot->transform()->SetLocalPosition(place);
    }
}

// Badges float above the box, one per accepted kind, side by side.
void AddBadges(engine::Scene& scene, GameObject* o, const BoxData& data, game::Box* box) {
    const int n = static_cast<int>(data.accepts.size());
    for (int b = 0; b < n; ++b) {
        const auto& a = data.accepts[static_cast<std::size_t>(b)];
        GameObject* badge = scene.CreateObject("Badge_" + std::to_string(a.id), o->transform());
        // The row of badges is centred on the box: two stand at x = -0.31 and 0.31, three at
        // -0.62, 0 and 0.62.
        badge->transform()->SetLocalPosition(Vec3(
            (static_cast<float>(b) - static_cast<float>(n - 1) / 2.0f) * kBadgeSpread, kBadgeHeight, 0.1f));
        auto* ui = badge->AddComponent<game::BoxUI>();
        ui->_image = badge->AddComponent<engine::Image>();
        GameObject* text = scene.CreateObject("Count", badge->transform());
        ui->_text = text->AddComponent<engine::TextLabel>();
        ui->_animator = badge->AddComponent<engine::Animator>();
        GameObject* tick = scene.CreateObject("Tick", badge->transform());
        tick->SetActive(false);
        ui->_tick = tick;
        ui->isInBigBox = data.big;
        // Called after the image, text, animator, tick and size flag are set, so the badge is
        // complete when it gets its configuration.
        ui->SetConfig(CatSpriteName(a.id), a.count, a.id);
        // Badges are added in the order of `data.accepts`, as BuildBox does with acceptedCatIDs,
        // so one index means the same kind in both lists.
        box->boxUIs.push_back(ui);
    }
}

void AddDisappearance(engine::Scene& scene, GameObject* o, game::Box* box) {
    auto* disappear = o->AddComponent<engine::TweenComponent>();
    disappear->kind = engine::TweenComponentKind::Scale;
    disappear->endValue = Vec3(0.0f);
    disappear->duration = kDisappearTime;
    disappear->ease = engine::Ease::InBack;
    // Without this the box would start shrinking to nothing by itself; the tween is left for the
    // box to start.
    disappear->autoPlay = false;
    box->disappearAnimation = disappear;
    box->disappearParticleSystem = AddPuff(scene, o, "DisappearPuff", 0.8f, false);
}

}  // namespace

// Lays the slots out in rows centred on the box, filling each row from low x to high x and
// starting with the row of highest z. `depth` is a divisor and must be above zero.
std::vector<Vec3> SlotPlaces(int slots, float width, float depth) {
    std::vector<Vec3> out;
    if (slots <= 0)
        return out;
    // Picks a column count that suits the box's proportions: 5 slots on 3 by 2 give sqrt(7.5),
    // about 2.74, so 3 columns. The clamp keeps it from 1 to `slots`, so the division below is
    // never by zero.
    const int columns = std::clamp(static_cast<int>(std::round(std::sqrt(slots * width / depth))), 1, slots);
    // Rounds up, so a part-filled row counts: 5 slots in 3 columns make (5 + 2) / 3 = 2 rows.
    const int rows = (slots + columns - 1) / columns;
    const float usableW = width * 0.7f, usableD = depth * 0.6f;
    for (int k = 0; k < slots; ++k) {
        const int r = k / columns, c = k % columns;
        // The last row may be shorter: in that example row 1 holds min(3, 5 - 3) = 2 slots.
        const int inRow = std::min(columns, slots - r * columns);
        // Each row spreads over the full usable width. At width 3 that is 2.1, so three slots
        // stand at -1.05, 0 and 1.05 and two at the ends. A lone slot goes to the middle, which
        // also avoids dividing by zero.
        const float x =
            inRow == 1 ? 0 : -usableW / 2 + usableW * static_cast<float>(c) / static_cast<float>(inRow - 1);
        // At depth 2 the usable depth is 1.2, so two rows lie at z = 0.6 and -0.6; a single row
        // lies at 0.
        const float z =
            rows == 1 ? 0 : usableD / 2 - usableD * static_cast<float>(r) / static_cast<float>(rows - 1);
        out.emplace_back(x, kSlotHeight, z);
    }
    return out;
}

// `index` must be a valid place in `level.boxes`, and `board` must be built for the same level,
// since the box's cells are looked up on it.
game::Box* BuildBox(engine::Scene& scene, const BuiltBoard& board, const LevelData& level,
                    std::size_t index) {
    const BoxData& data = level.boxes[index];
    const CellSpan span = SpanOf(data.cells);
    const auto width = static_cast<float>(span.width()), depth = static_cast<float>(span.depth());
    // The midpoint of the two corner cells: on a board 4 columns wide, a box over columns 1 and 2
    // has corners at x = -0.5 and 0.5 and so sits at 0.
    const Vec3 centre = (CellPosition(level, span.min) + CellPosition(level, span.max)) * 0.5f;

    GameObject* o = scene.CreateObject("Box_" + std::to_string(index));
    o->SetLayer(kBoxLayer);
    o->transform()->SetPosition(centre);
    auto* lid = o->AddComponent<engine::Animator>();
    auto* box = o->AddComponent<game::Box>();
    box->animator = lid;
    box->isBigBox = data.big;
    box->_assignedCatCount = data.AssignedCatCount();
    for (const auto& c : data.cells)
        box->parentCells.push_back(board.Cell(c));
    for (const auto& a : data.accepts)
        box->acceptedCatIDs.push_back({a.id, a.count});

    AddSlotMarkers(scene, o, data.slots, width, depth);
    // The lid's animator serves twice, as the box's own and as the one that blinks.
    box->highlighter = AddHighlighter(o, lid, AddSelectionFrame(scene, o));
    AddBadges(scene, o, data, box);
    AddDisappearance(scene, o, box);

    auto* collider = o->AddComponent<engine::BoxCollider>();
    // Raised by half the height so that the collider stands on the board, from y = 0 to 0.8,
    // instead of reaching below it.
    collider->center = Vec3(0, kBoxHeight / 2, 0);
    // Slightly smaller than the cells: two one-cell boxes side by side are each 0.96 wide, which
    // leaves a gap of 0.04 between their colliders.
    collider->size = Vec3(width * 0.96f, kBoxHeight, depth * 0.96f);
    return box;
}

}  // namespace content
