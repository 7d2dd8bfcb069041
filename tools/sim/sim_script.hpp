// The script language of catnap-sim: one command a line, read in full before the run starts so a
// wrong line is told before anything plays. docs/headless.md lists the commands.
#pragma once

#include <cstdint>
#include <iosfwd>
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

/// The largest script read, from a file or from standard input.
inline constexpr std::uintmax_t kMaxScriptBytes = 16 * 1024 * 1024;

/// Reads the script file at `path`, refusing what is not one (a folder, a pipe left open, a device, a
/// file over `limit` bytes). False with "PATH: fault" in `error`.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error,
                    std::uintmax_t limit = kMaxScriptBytes);
/// Reads a script from `in` (standard input) up to its end, refusing it once it passes `limit` bytes:
/// `catnap-sim --script - < /dev/zero` never ends otherwise. False with "`source`: fault" in `error`.
bool ReadScriptStream(std::istream& in, const std::string& source, std::string& text, std::string& error,
                      std::uintmax_t limit = kMaxScriptBytes);

/// Parses a script. On the first wrong line returns false with "source: line N: fault" in `error`.
bool ParseScript(std::string_view text, const std::string& source, std::vector<ScriptCommand>& out,
                 std::string& error);

}  // namespace sim
