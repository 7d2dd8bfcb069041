// The live board as level data.
#include "content/live_level.hpp"

#include "engine/game_object.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/map_controller.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"

namespace content {

namespace {

bool OnBoard(const engine::Component* c) {
    return c && c->gameObject()->activeInHierarchy();
}

bool Gone(const game::Box& box) {
    return !box.gameObject()->activeInHierarchy();
}

}  // namespace

LevelData LiveLevel(const LevelData& original, game::controllers::MapController& board) {
    LevelData live = original;
    live.tutorial = false;
    live.cats.clear();
    live.boxes.clear();
    // A rock under a cat or a box stops counting once the cell is left.
    for (const auto& cat : original.cats)
        live.blocked[cat.at.row][cat.at.column] = false;
    for (const auto& box : original.boxes) {
        for (const auto& c : box.cells)
            live.blocked[c.row][c.column] = false;
    }
    for (const game::Cat* cat : board.GetCats()) {
        if (!OnBoard(cat) || cat->IsLocked() || !cat->parentCell)
            continue;
        live.cats.push_back({cat->ID, {cat->parentCell->indexJ, cat->parentCell->indexI}, cat->moveSpeed});
    }
    for (const game::Box* box : board.GetBoxes()) {
        if (Gone(*box) || box->IsSetAsDisabled())
            continue;
        BoxData data;
        data.big = box->isBigBox;
        for (const auto& p : box->openReservations()) {
            if (p.count > 0)
                data.accepts.push_back({p.id, p.count});
        }
        // A box with every slot reserved is as good as finished: its cells are free for planning.
        if (data.accepts.empty())
            continue;
        for (const game::GridCell* c : box->parentCells) {
            if (c)
                data.cells.push_back({c->indexJ, c->indexI});
        }
        data.slots = data.AssignedCatCount();
        live.boxes.push_back(std::move(data));
    }
    return live;
}

}  // namespace content
