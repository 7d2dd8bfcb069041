// The script language of catnap-sim: one command a line, read in full before the run starts so a
// wrong line is told before anything plays. docs/headless.md lists the commands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input.hpp"

namespace sim {

/// The longest run (and so the longest `wait`) the runner takes: about four months of game time.
inline constexpr double kMaxRunSeconds = 1e7;

struct ScriptCommand {
    enum class Kind { TapCat, TapBox, TapScreen, Key, Wait, Frames, Click, AdStart, AdStop, State };
    Kind kind = Kind::State;
    int line = 0;                   ///< 1-based line of the script
    std::string text;               ///< the line as written, without comment and outer spaces
    int column = 0, row = 0;        ///< tap cat, tap box
    float x = 0, y = 0;             ///< tap screen, in pixels
    float seconds = 0;              ///< wait
    int frames = 0;                 ///< frames
    std::string name;               ///< click: the control's object name
    std::vector<engine::Key> held;  ///< key: modifiers held during the press
    engine::Key key = engine::Key::Unknown;
};

/// Parses a script. On the first wrong line returns false with "source: line N: fault" in `error`.
bool ParseScript(std::string_view text, const std::string& source, std::vector<ScriptCommand>& out,
                 std::string& error);

}  // namespace sim
