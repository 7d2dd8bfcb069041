// Keeps the level snapshot of the level being played (content/level_snapshot.hpp): saves the board
// after every cat sent (a walking cat counts as seated, a box whose places are all taken as gone) and
// after every shuffle, and removes the snapshot when the level is finished or started over (restart control,
// R key). A board restored from a snapshot that is not proven solvable is shuffled by the game's own
// rule when the level starts.
#pragma once

#include <memory>
#include <string>

#include "content/level_data.hpp"
#include "content/snapshot_file.hpp"
#include "engine/component.hpp"

namespace game {
class CatAndBoxMatcher;
namespace controllers {
class GameController;
class MapController;
}  // namespace controllers
}  // namespace game

namespace content {

class SnapshotKeeper : public engine::Component {
public:
    game::controllers::GameController* game = nullptr;
    game::controllers::MapController* board = nullptr;
    game::CatAndBoxMatcher* matcher = nullptr;
    /// The snapshot file, shared with the level scenes that come after this one.
    std::shared_ptr<SnapshotFile> snapshots;
    /// The level as its file describes it, its level number and scene path.
    LevelData level;
    int levelNumber = 0;
    std::string scene;
    std::string levelFingerprint;
    /// Set when the board was restored and could not be proven solvable: shuffle at the start.
    bool shuffleAtStart = false;

    /// Hands the board as it stands now over to be written.
    void Save();
    /// Hands over the removal of the snapshot file.
    void Discard();

protected:
    void Awake() override;
    void Start() override;

private:
    bool _finished = false;
};

}  // namespace content
