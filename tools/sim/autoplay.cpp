// Autoplay: the solver's moves played through the same screen taps a player makes. The solver's model
// and the game differ in timing (a box fills while its cats are still walking; a shuffle moves cats),
// so a refused move is retried for a while and then the position on the board is solved afresh.
#include <fmt/format.h>

#include "content/level_ui_builder.hpp"
#include "game/flow/game_controller.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"
#include "game/rules/cat_and_box_matcher.hpp"
#include "sim/board_probe.hpp"
#include "sim/simulation.hpp"
#include "solver/level_model.hpp"
#include "solver/solver.hpp"

namespace sim {

namespace {

/// Frames between two tries of a refused move, and tries before the board is solved again.
constexpr int kRetryFrames = 10;
constexpr int kMoveTries = 18;  // 3 s
constexpr int kMaxReplans = 12;
/// Frames given to the game's own shuffle on a stuck board.
constexpr int kStuckFrames = 30;
/// Game seconds to wait for the success panel, and then for the next level.
constexpr double kPanelWait = 60;
constexpr double kLoadWait = 5;

solver::SolveResult SolveQuickly(const content::LevelData& level) {
    solver::SolveOptions options;
    options.analyseFirstMoves = false;
    return solver::Solve(level, options);
}

}  // namespace

bool Simulation::SelectCat(game::Cat* cat) {
    for (const engine::Vec3& aim : AimPoints(*cat)) {
        if (TapWorld(aim) && level_.matcher->selectedCat == cat)
            return true;
    }
    return false;
}

bool Simulation::TryMove(content::CellRef catCell, content::CellRef boxCell) {
    if (!level_.board || !level_.matcher)
        return false;
    game::Cat* cat = CatOnCell(*level_.board, catCell);
    game::Box* box = BoxOnCell(*level_.board, boxCell);
    if (!cat || !box)
        return false;
    const int reserved = box->preProcessedCatCount();
    // Something can stand between the camera and an aim point (a cat in the row in front of a box), so
    // other points of the same actor are tried, as a player taps around it. The box is tapped only
    // while this cat is selected, so a stray tap never sends another cat.
    for (const engine::Vec3& aim : AimPoints(*box)) {
        if (level_.matcher->selectedCat != cat && !SelectCat(cat))
            return false;
        TapWorld(aim);
        if (!level_.matcher->selectedCat)
            break;  // the pair was checked
    }
    return cat->IsLocked() && box->preProcessedCatCount() == reserved + 1;
}

bool Simulation::PlayLevel(std::string& error) {
    if (!level_.board || !level_.data) {
        error = "autoplay: no level is in play";
        return false;
    }
    const std::string name = level_.scene->path();
    const content::LevelData original = *level_.data;
    auto fail = [&](const std::string& why) {
        error = fmt::format("autoplay of {}: {}", name, why);
        return false;
    };
    auto step = [&](int frames) {
        std::string why;
        for (int i = 0; i < frames; ++i) {
            if (!Advance(why))
                return fail(why);
        }
        return true;
    };

    // Plans are made from the board as it is: a script may have played before autoplay takes over, and
    // the game may have shuffled. A board the solver proves dead (a shuffle can leave one) is played
    // one allowed move at a time until the game finds itself stuck and shuffles again.
    int setbacks = 0;
    auto setback = [&](const std::string& why) {
        if (++setbacks <= kMaxReplans)
            return true;
        return fail(fmt::format("{}; given up after {} fresh plans", why, kMaxReplans));
    };
    // Every round sends at least one cat or counts a setback, so this bounds the rounds.
    const std::size_t maxRounds = original.cats.size() + kMaxReplans + 1;
    auto stopping = [&] {
        if (std::string lost; EventsLost(lost))
            return !fail(lost);
        return StopSignal() != 0 &&
               !fail(fmt::format("stopped by signal {} at frame {}", StopSignal(), frame()));
    };
    for (std::size_t round = 0;; ++round) {
        if (stopping())
            return false;
        if (round > maxRounds)
            return fail("the level did not end in time");
        const content::LevelData position = LiveLevel(original, *level_.board);
        if (position.cats.empty())
            break;
        std::vector<solver::Move> moves;
        const solver::SolveResult plan = SolveQuickly(position);
        if (plan.verdict == solver::Verdict::Solvable) {
            moves = plan.solution;
        } else {
            solver::LevelModel(position).AvailableMoves(moves);
            moves.resize(std::min<std::size_t>(moves.size(), 1));
        }
        if (moves.empty()) {
            // No move is left: the game shuffles once the cats on their way are seated.
            if (!setback("the board stays stuck"))
                return false;
            for (long waited = 0; level_.matcher && level_.matcher->matchesInProgress() > 0; ++waited) {
                if (waited > std::lround(kPanelWait / kFrameTime))
                    return fail("the board is stuck and the cats on their way never arrive");
                if (!step(1))
                    return false;
            }
            if (!step(kStuckFrames))
                return false;
            continue;
        }
        for (const solver::Move& move : moves) {
            const content::CellRef catCell = position.cats[move.cat].at;
            const content::CellRef boxCell = position.boxes[move.box].cells.front();
            bool sent = false;
            for (int attempt = 0; attempt < kMoveTries && !sent; ++attempt) {
                if (stopping())
                    return false;
                if (attempt > 0 && !step(kRetryFrames))
                    return false;
                sent = TryMove(catCell, boxCell);
            }
            if (sent)
                continue;
            const bool ok =
                setback(fmt::format("the cat on column {}, row {} was refused by the box on column "
                                    "{}, row {}",
                                    catCell.column, catCell.row, boxCell.column, boxCell.row));
            if (!ok)
                return false;
            break;
        }
    }

    for (long waited = 0; !ui_.success; ++waited) {
        if (waited > std::lround(kPanelWait / kFrameTime))
            return fail(
                fmt::format("every cat was sent, but no success panel opened within {} s", kPanelWait));
        if (!step(1))
            return false;
    }
    const long loads = sceneLoads_;
    if (!ClickControl(content::kSuccessCloseButton))
        return fail("the success panel shows no close control");
    for (long waited = 0; sceneLoads_ == loads; ++waited) {
        if (waited > std::lround(kLoadWait / kFrameTime))
            return fail(fmt::format("closing the success panel loaded no level within {} s", kLoadWait));
        if (!step(1))
            return false;
    }
    return true;
}

RunStatus Simulation::Autoplay(int levels, std::string& error) {
    for (int i = 0; i < levels; ++i) {
        if (!PlayLevel(error))
            return StopSignal() ? kRunStopped : kRunFailed;
    }
    return kRunOk;
}

}  // namespace sim
