// A header that breaks every include rule once (include_rules.cmake must report each).
#include <SDL.h>
#include <AL/al.h>
#include "../game/helper.hpp"
#include "game/rules/cat.hpp"
#include "engine/scene.hpp"
