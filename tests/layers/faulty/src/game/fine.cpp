// Allowed: the game includes the engine and itself.
#include <vector>
#include "engine/scene.hpp"
#include "game/rules/cat.hpp"
