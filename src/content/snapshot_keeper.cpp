// Saving and discarding the level snapshot as the level goes on.
#include "content/snapshot_keeper.hpp"

#include "content/level_snapshot.hpp"
#include "content/live_level.hpp"
#include "engine/log.hpp"
#include "game/board/map_controller.hpp"
#include "game/flow/game_controller.hpp"
#include "game/rules/cat_and_box_matcher.hpp"

namespace content {

void SnapshotKeeper::Awake() {
    if (!game || !board || !matcher)
        return;
    // At every cat sent, not when the walks are over: a player who keeps tapping keeps cats on their way,
    // and the board as saved counts a walking cat as seated (its cell free, its place in the box taken).
    matcher->onCatSent.Subscribe([this] {
        if (!_finished)
            Save();
    });
    game->onShuffled.Subscribe([this] {
        if (!_finished)
            Save();
    });
    board->onAllBoxesComplete.Subscribe([this] {
        _finished = true;
        Discard();
    });
    game->onReplay.Subscribe([this] {
        _finished = true;
        Discard();
    });
}

void SnapshotKeeper::Start() {
    if (shuffleAtStart && game) {
        engine::log::Warning("The restored board of level " + std::to_string(levelNumber) +
                             " is not proven solvable; shuffling it.");
        game->StartShuffle();
    }
}

void SnapshotKeeper::Save() {
    if (!snapshots || !board)
        return;
    if (const std::string lost = snapshots->TakeError(); !lost.empty())
        engine::log::Warning("Level snapshot not saved: " + lost);
    LevelSnapshot snapshot;
    snapshot.levelNumber = levelNumber;
    snapshot.scene = scene;
    snapshot.levelFingerprint = levelFingerprint;
    if (matcher)
        snapshot.moves = matcher->ClickCount();
    snapshot.board = LiveLevel(level, *board);
    if (snapshot.board.cats.empty())
        return;  // nothing left to restore; the level is finishing
    snapshots->Save(snapshot);
}

void SnapshotKeeper::Discard() {
    if (snapshots)
        snapshots->Discard();
}

}  // namespace content
