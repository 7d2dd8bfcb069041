// Reading the live board of a level scene.
#include "sim/board_probe.hpp"

#include <cmath>

#include "content/live_level.hpp"
#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/line_renderer.hpp"
#include "engine/runtime.hpp"
#include "engine/screen.hpp"
#include "game/board/grid_cell.hpp"
#include "game/board/map_controller.hpp"
#include "game/presentation/path_line.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"
#include "game/rules/cat_and_box_matcher.hpp"

namespace sim {

using json = nlohmann::ordered_json;

namespace {

// Finds cats and boxes on the live board by cell, gives the points to tap them at, and describes
// the whole board as JSON. Cells match by column against indexJ and by row against indexI, and a
// missing cell matches nothing. A tap goes from a cell lookup to AimPoints and on to
// ScreenPointOf, which turns a world point into a screen position or refuses it. BoardState only
// reads, and unlike the lookups it also lists what is hidden or locked, with flags to tell.
bool Covers(const game::GridCell* cell, content::CellRef ref) {
    return cell && cell->indexJ == ref.column && cell->indexI == ref.row;
}

// Accepts null and answers false, so the lookups need no test of their own. An active object under
// an inactive parent counts as off the board.
bool OnBoard(const engine::Component* c) {
    return c && c->gameObject()->activeInHierarchy();
}

bool Gone(const game::Box& box) {
    return !box.gameObject()->activeInHierarchy();
}

// Widened to double before scaling, so the JSON shows short numbers: 0.1f, which is about
// 0.1000000015 as a double, comes out as 0.1.
double Round3(float v) {
    return std::round(double(v) * 1000.0) / 1000.0;
}

json Point(engine::Vec3 p) {
    return json::array({Round3(p.x), Round3(p.y), Round3(p.z)});
}

json Cell(const game::GridCell* cell) {
    return cell ? json::array({cell->indexJ, cell->indexI}) : json(nullptr);
}

json Counts(const std::vector<game::CatIdCountPair>& pairs) {
    // Made an array from the start, so an empty list is written as [] and not as null.
    json out = json::array();
    for (const auto& p : pairs)
        out.push_back({{"id", p.id}, {"count", p.count}});
    return out;
}

}  // namespace

// Passes over locked cats even if they still name the cell as their parent: TryMove takes the lock
// as the sign that a cat has been sent, so such a cat must not be picked again.
game::Cat* CatOnCell(game::controllers::MapController& board, content::CellRef cell) {
    for (game::Cat* cat : board.GetCats()) {
        if (OnBoard(cat) && !cat->IsLocked() && Covers(cat->parentCell, cell))
            return cat;
    }
    return nullptr;
}

// A box is found from whichever of its cells is asked for. Locked boxes are returned too, so the
// caller has to see whether a tap on one is accepted.
game::Box* BoxOnCell(game::controllers::MapController& board, content::CellRef cell) {
    for (game::Box* box : board.GetBoxes()) {
        if (!OnBoard(box))
            continue;
        for (const game::GridCell* c : box->parentCells) {
            if (Covers(c, cell))
                return box;
        }
    }
    return nullptr;
}

engine::Vec3 AimPoint(const game::Cat& cat) {
    return cat.transform()->position() + engine::Vec3(0, 0.3f, 0);
}

engine::Vec3 AimPoint(const game::Box& box) {
    return box.transform()->position() + engine::Vec3(0, 0.4f, 0);
}

// In the order they should be tried: the usual point first, then one higher and one lower for when
// something covers it. For a cat standing at height 0 these are 0.3, 0.65 and 0.1.
std::vector<engine::Vec3> AimPoints(const game::Cat& cat) {
    const engine::Vec3 base = cat.transform()->position();
    return {AimPoint(cat), base + engine::Vec3(0, 0.65f, 0), base + engine::Vec3(0, 0.1f, 0)};
}

// The middle comes first, then one point per covered cell, so a box on two cells yields three. The
// list is never empty, even for a box without cells.
std::vector<engine::Vec3> AimPoints(const game::Box& box) {
    std::vector<engine::Vec3> points = {AimPoint(box)};
    // Near the lid above every covered cell: what stands in front of a box hides its middle first.
    for (const game::GridCell* cell : box.parentCells) {
        if (cell)
            points.push_back(cell->transform()->position() + engine::Vec3(0, 0.75f, 0));
    }
    return points;
}

// Gives nothing when there is no main camera or the point cannot be seen on the screen; callers
// must handle that before tapping.
std::optional<engine::Vec2> ScreenPointOf(engine::Vec3 world) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return std::nullopt;
    const engine::Vec3 p = camera->WorldToScreenPoint(world);
    const auto& screen = camera->runtime().Service<engine::Screen>();
    // A depth of 0 or less lies at or behind the camera, where x and y would mislead. The far
    // edges are excluded: on a screen 800 wide, x must stay below 800.
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x >= float(screen.width()) || p.y >= float(screen.height()))
        return std::nullopt;
    return engine::Vec2(p.x, p.y);
}

// The matcher may be null; the selection is then empty and the matches are 0, so the keys stay the
// same in every report.
json BoardState(game::controllers::MapController& board, const game::CatAndBoxMatcher* matcher) {
    json cats = json::array();
    for (const game::Cat* cat : board.GetCats()) {
        cats.push_back({{"id", cat->ID},
                        {"cell", Cell(cat->parentCell)},
                        {"position", Point(cat->transform()->position())},
                        {"locked", cat->IsLocked()},
                        {"shown", OnBoard(cat)}});
    }
    json boxes = json::array();
    for (const game::Box* box : board.GetBoxes()) {
        json cells = json::array();
        for (const game::GridCell* c : box->parentCells)
            cells.push_back(Cell(c));
        // Disappearing holds from the moment the box is set as disabled until its object goes
        // inactive, when gone takes over; the two are never both true.
        boxes.push_back({{"cells", cells},
                         {"open", Counts(box->openReservations())},
                         {"awaited", Counts(box->acceptedCatIDs)},
                         {"arrived", box->arrivedCatCount()},
                         {"locked", box->IsLocked},
                         {"disappearing", box->IsSetAsDisabled() && !Gone(*box)},
                         {"gone", Gone(*box)}});
    }
    json selection = {{"cat", nullptr}, {"box", nullptr}};
    if (matcher && matcher->selectedCat)
        selection["cat"] = Cell(matcher->selectedCat->parentCell);
    // The empty test guards front(). A box on several cells is named by its first one, as autoplay
    // names it in its moves.
    if (matcher && matcher->selectedBox && !matcher->selectedBox->parentCells.empty())
        selection["box"] = Cell(matcher->selectedBox->parentCells.front());
    json paths = json::array();
    // A board outside a scene reports an empty list of paths.
    if (engine::Scene* scene = board.gameObject()->scene()) {
        std::vector<game::PathLine*> lines;
        scene->FindObjectsOfType(lines, false);
        for (const game::PathLine* line : lines) {
            const auto* renderer = line->gameObject()->GetComponent<engine::LineRenderer>();
            // A path line without a renderer has no points to report and is left out.
            if (!renderer)
                continue;
            json points = json::array();
            for (const engine::Vec3& p : renderer->WorldPositions())
                points.push_back(Point(p));
            paths.push_back({{"points", points}});
        }
    }
    return {{"cats", cats},
            {"boxes", boxes},
            {"selection", selection},
            {"paths", paths},
            {"matches", matcher ? matcher->matchesInProgress() : 0}};
}

// The content:: prefix is needed, since the bare name would also find this function. Autoplay
// calls it each round to plan from the board as it now stands.
content::LevelData LiveLevel(const content::LevelData& original, game::controllers::MapController& board) {
    return content::LiveLevel(original, board);
}

}  // namespace sim
