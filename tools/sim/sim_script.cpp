// Script parsing: whitespace-separated words, '#' starts a comment.
#include "sim/sim_script.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <istream>
#include <sstream>

namespace sim {

namespace {

// The whole word must be the number: "12" gives 12, while "12x" stops at the x and is refused. A
// leading plus sign and a value too large for an int are refused too.
bool ToInt(const std::string& word, int& out) {
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && p == end;
}

// from_chars also reads "inf" and "nan" as floats, so the result must be tested for being finite.
bool ToFloat(const std::string& word, float& out) {
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// Parses the words of one line into `c`; returns the fault, empty when the line is good.
std::string ParseWords(const std::vector<std::string>& w, ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    // `n` counts the verb as well: "tap cat 3 1" has four words. An empty answer means the count
    // fits.
    auto arity = [&](std::size_t n, const char* usage) -> std::string {
        return w.size() == n ? "" : fmt::format("expected \"{}\"", usage);
    };
    // There is at least one word here, since ParseScript skips lines without any.
    const std::string& verb = w[0];
    if (verb == "tap") {
        // Tested before the target is read, as a bare "tap" has no second word.
        if (w.size() < 2)
            return "expected \"tap cat C R\", \"tap box C R\" or \"tap screen X Y\"";
        if (w[1] == "cat" || w[1] == "box") {
            c.kind = w[1] == "cat" ? Kind::TapCat : Kind::TapBox;
            // The count must be settled before the third and fourth words are read below.
            if (auto e = arity(4, w[1] == "cat" ? "tap cat COLUMN ROW" : "tap box COLUMN ROW"); !e.empty())
                return e;
            if (!ToInt(w[2], c.column) || !ToInt(w[3], c.row) || c.column < 0 || c.row < 0)
                return fmt::format("column and row must be whole numbers from 0, not \"{} {}\"", w[2], w[3]);
            return {};
        }
        if (w[1] == "screen") {
            c.kind = Kind::TapScreen;
            if (auto e = arity(4, "tap screen X Y"); !e.empty())
                return e;
            // Only the lower bound can be tested here; the screen's size is known once the game
            // runs, so RunOne tests the upper one.
            if (!ToFloat(w[2], c.x) || !ToFloat(w[3], c.y) || c.x < 0 || c.y < 0)
                return fmt::format("X and Y must be pixel positions from 0, not \"{} {}\"", w[2], w[3]);
            return {};
        }
        return fmt::format("unknown tap target \"{}\" (cat, box or screen)", w[1]);
    }
    if (verb == "key") {
        c.kind = Kind::Key;
        if (auto e = arity(2, "key NAME"); !e.empty())
            return e;
        std::string rest = w[1];
        // Each round cuts one modifier off the front, which is why the loop has no step of its
        // own. "Shift+Tab" puts LeftShift in `held` and leaves "Tab" as the key to look up.
        for (std::size_t plus; (plus = rest.find('+')) != std::string::npos;) {
            const std::string modifier = rest.substr(0, plus);
            if (modifier != "Shift")
                return fmt::format("unknown modifier \"{}\" (only Shift+ is known)", modifier);
            c.held.push_back(engine::Key::LeftShift);
            rest = rest.substr(plus + 1);
        }
        c.key = engine::KeyFromName(rest);
        if (c.key == engine::Key::Unknown)
            return fmt::format("unknown key \"{}\"", rest);
        return {};
    }
    if (verb == "wait") {
        c.kind = Kind::Wait;
        if (auto e = arity(2, "wait SECONDS"); !e.empty())
            return e;
        if (!ToFloat(w[1], c.seconds) || c.seconds < 0)
            return fmt::format("seconds must be a number from 0, not \"{}\"", w[1]);
        // The limit itself is allowed: 10000000 is exact in a float, so "wait 10000000" passes.
        if (c.seconds > kMaxRunSeconds)
            return fmt::format("seconds must be at most {:.0f} (a run's limit), not \"{}\"", kMaxRunSeconds,
                               w[1]);
        return {};
    }
    if (verb == "frames") {
        c.kind = Kind::Frames;
        if (auto e = arity(2, "frames N"); !e.empty())
            return e;
        if (!ToInt(w[1], c.frames) || c.frames < 1)
            return fmt::format("the frame count must be a whole number from 1, not \"{}\"", w[1]);
        return {};
    }
    if (verb == "click") {
        c.kind = Kind::Click;
        // Words are split at spaces, so a control whose name holds a space can't be clicked by a
        // script.
        if (auto e = arity(2, "click NAME"); !e.empty())
            return e;
        c.name = w[1];
        return {};
    }
    if (verb == "ad") {
        // The inner quotes pair up with the ones `arity` adds, giving: expected "ad start" or "ad
        // stop".
        if (auto e = arity(2, "ad start\" or \"ad stop"); !e.empty())
            return e;
        if (w[1] != "start" && w[1] != "stop")
            return fmt::format("expected \"ad start\" or \"ad stop\", not \"ad {}\"", w[1]);
        c.kind = w[1] == "start" ? Kind::AdStart : Kind::AdStop;
        return {};
    }
    if (verb == "state") {
        c.kind = Kind::State;
        return arity(1, "state");
    }
    return fmt::format("unknown command \"{}\"", verb);
}

std::string TooLarge(const std::string& source, std::uintmax_t limit) {
    return fmt::format("{}: is larger than {} bytes", source, limit);
}

}  // namespace

// `text` is set only on success; on a fault it keeps what it held and `error` names the source.
bool ReadScriptStream(std::istream& in, const std::string& source, std::string& text, std::string& error,
                      std::uintmax_t limit) {
    std::string read;
    char chunk[64 * 1024];
    // One byte past the limit is enough to know the script is too large.
    while (in && read.size() <= limit) {
        // Never asks for more than one byte past the limit. With a limit of 10 and 8 bytes read,
        // room is 3, so the text ends at 11 bytes at most.
        const std::uintmax_t room = limit + 1 - read.size();
        in.read(chunk, static_cast<std::streamsize>(std::min<std::uintmax_t>(sizeof chunk, room)));
        // The last read usually comes up short and sets the stream's fail state, yet its bytes
        // count, so they are added before the loop tests the stream again.
        read.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (read.size() > limit) {
        error = TooLarge(source, limit);
        return false;
    }
    // Reaching the end also leaves the stream failed, so only `bad` tells a real read error from a
    // normal end.
    if (in.bad()) {
        error = source + ": cannot be read";
        return false;
    }
    text = std::move(read);
    return true;
}

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error, std::uintmax_t limit) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) {
        error = path + ": no such file";
        return false;
    }
    // Settled before the file is opened, because opening a pipe that nobody writes to would block.
    if (!fs::is_regular_file(st)) {
        error =
            path + (fs::is_directory(st) ? ": is a folder, not a script file" : ": is not a regular file");
        return false;
    }
    if (fs::file_size(path, ec) > limit) {
        error = TooLarge(path, limit);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return false;
    }
    // Read with the same bound: the file may grow after its size was looked at.
    return ReadScriptStream(in, path, text, error, limit);
}

// Commands gather in a local list and replace `out` only when every line is good, so a script with
// a fault on its last line yields no commands at all.
bool ParseScript(std::string_view text, const std::string& source, std::vector<ScriptCommand>& out,
                 std::string& error) {
    std::vector<ScriptCommand> commands;
    std::istringstream in{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // A '#' cuts the line wherever it stands, even inside a word: "wait 2 # pause" and "wait
        // 2#pause" both leave "wait 2".
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        // Splitting at whitespace also drops the carriage return of a file with Windows line ends.
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        // Blank and comment lines are skipped but still counted, so the numbers in messages match
        // the file.
        if (w.empty())
            continue;
        // A new command for each line, so that modifiers or coordinates of one line never reach
        // the next.
        ScriptCommand c;
        c.line = number;
        // The words are joined again with single spaces, so "tap   cat 1 2" is quoted as "tap cat
        // 1 2" in a run's messages.
        for (const auto& word : w)
            c.text += (c.text.empty() ? "" : " ") + word;
        if (const std::string fault = ParseWords(w, c); !fault.empty()) {
            error = fmt::format("{}: line {}: {}", source, number, fault);
            return false;
        }
        commands.push_back(std::move(c));
    }
    out = std::move(commands);
    return true;
}

}  // namespace sim
