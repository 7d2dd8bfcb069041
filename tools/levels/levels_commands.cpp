// catnap-levels commands: generate, check, list and plan.
#include "levels/levels_commands.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <thread>

#include "content/level_file.hpp"
#include "content/level_list.hpp"
#include "game/flow/level_controller.hpp"
#include "levels/level_plan.hpp"

namespace levels {

// Commands that turn a request into level files, a level list or a report, returning an exit
// status: 0 for success, 1 for a failure and 2 for a generated layout that missed its difficulty
// target. RunGenerate resolves its request through SettingsFor, so an unknown difficulty name,
// matched here in lower case only, ends it before any search. RunPlan drives the others: it runs
// RunGenerate once per plan entry, possibly on several threads, and calls RunList only when every
// entry succeeded. No state outlives a call, which is what lets the generations run side by side.
std::optional<solver::DifficultyPreset> ParseDifficulty(const std::string& name) {
    if (name == "easy")
        return solver::DifficultyPreset::Easy;
    if (name == "medium")
        return solver::DifficultyPreset::Medium;
    if (name == "hard")
        return solver::DifficultyPreset::Hard;
    return std::nullopt;
}

// Starts from the preset and lays the given fields over it, then has the result checked as a
// whole. On nullopt, error holds the reason; on success it ends up empty, because the check's
// result overwrites it.
std::optional<solver::GeneratorSettings> SettingsFor(const GenerateRequest& r, std::string& error) {
    const auto preset = ParseDifficulty(r.difficulty);
    if (!preset) {
        error = fmt::format("--difficulty must be easy, medium or hard, not \"{}\"", r.difficulty);
        return std::nullopt;
    }
    solver::GeneratorSettings s = solver::PresetSettings(*preset, r.columns, r.rows, r.presets);
    if (r.kinds)
        s.kinds = *r.kinds;
    if (r.boxes)
        s.boxes = *r.boxes;
    // A box count given alone may fall below the preset's number of kinds, so the kinds shrink
    // with it: with 5 preset kinds and 3 boxes asked for, kinds becomes 3. A kinds value the
    // caller did give is left as it is.
    if (r.boxes && !r.kinds)
        s.kinds = std::min(s.kinds, *r.boxes);
    if (r.minCatsPerBox)
        s.minCatsPerBox = *r.minCatsPerBox;
    if (r.maxCatsPerBox)
        s.maxCatsPerBox = *r.maxCatsPerBox;
    // One bound given alone drags the preset's other bound along, so the range cannot turn inside
    // out: a minimum of 6 against a preset maximum of 4 raises the maximum to 6. When both are
    // given, neither is adjusted and CheckSettings sees them as they came.
    if (r.minCatsPerBox && !r.maxCatsPerBox)
        s.maxCatsPerBox = std::max(s.maxCatsPerBox, *r.minCatsPerBox);
    if (r.maxCatsPerBox && !r.minCatsPerBox)
        s.minCatsPerBox = std::min(s.minCatsPerBox, *r.maxCatsPerBox);
    if (r.bigBoxShare)
        s.bigBoxShare = *r.bigBoxShare;
    if (r.rockShare)
        s.rockShare = *r.rockShare;
    if (r.twoCellShare)
        s.twoCellShare = *r.twoCellShare;
    if (r.mixedBoxShare)
        s.mixedBoxShare = *r.mixedBoxShare;
    if (r.middleBoxShare)
        s.middleBoxShare = *r.middleBoxShare;
    if (r.attempts)
        s.attempts = *r.attempts;
    if (r.stateBudget)
        s.stateBudget = *r.stateBudget;
    if (r.attemptBudget)
        s.attemptBudget = *r.attemptBudget;
    // Replaces the preset's target as a whole, so a caller wanting to change single bounds must
    // begin with a full range.
    if (r.target)
        s.target = *r.target;
    // Runs after every override, since the fields are only meaningful together.
    error = solver::CheckSettings(s);
    if (!error.empty())
        return std::nullopt;
    return s;
}

// Returns text without a line break, so callers can embed it in a longer line.
std::string DescribeFigures(const solver::SolveResult& r) {
    const auto& f = r.figures;
    std::string text = fmt::format("cats {}, boxed in at start {}, first moves {} (dead {}", f.cats,
                                   f.boxedInCats, f.firstMoves, f.deadFirstMoves);
    if (f.unknownFirstMoves > 0)
        text += fmt::format(", unknown {}", f.unknownFirstMoves);
    text += ")";
    // The per-step figures describe a solution, so they are printed only when there is one; the
    // counts before them and the states searched are printed for every verdict.
    if (r.verdict == solver::Verdict::Solvable) {
        text += fmt::format(
            ", forced steps {}, moves per step {:.1f} (max {}), choice classes per step {:.1f} (min {})",
            f.forcedSteps, f.meanMoves, f.maxMoves, f.meanClasses, f.minClasses);
    }
    text += fmt::format(", states searched {}", r.statesExpanded);
    return text;
}

int RunGenerate(const GenerateRequest& request, std::ostream& out, std::ostream& err) {
    std::string error;
    const auto settings = SettingsFor(request, error);
    if (!settings) {
        err << "generate: " << error << "\n";
        return 1;
    }
    solver::GeneratedLevel generated = solver::GenerateLevel(request.seed, *settings);
    // These three fields label the level and play no part in the search, so they are set after
    // generation, and the same seed and settings give the same board whatever they hold.
    generated.level.tutorial = request.tutorial;
    if (!request.lighting.empty())
        generated.level.lighting = request.lighting;
    generated.level.intro = request.intro;
    if (!generated.ok()) {
        err << fmt::format("generate: seed {}: {}\n", request.seed, generated.error);
        return 1;
    }
    // Built before the target is checked because the refusal and the success report both show it.
    // The word "solvable" is fixed text and relies on the ok() test above.
    const std::string figures =
        fmt::format("{} x {}, {} boxes, solvable; {}", generated.level.columns, generated.level.rows,
                    generated.level.boxes.size(), DescribeFigures(generated.solve));
    if (!generated.metTarget && !request.writeClosest) {
        err << fmt::format(
            "generate: seed {}: none of {} layouts met the {} target ({} states searched in all); the "
            "closest was {}\n"
            "generate: nothing written (--write-closest writes it anyway)\n",
            request.seed, generated.attempts, request.difficulty, generated.statesSearched, figures);
        return 2;
    }
    // An empty string means the file was written; anything else is the reason it was not.
    const std::string written = content::WriteLevelFile(generated.level, request.out);
    if (!written.empty()) {
        err << "generate: " << written << "\n";
        return 1;
    }
    out << fmt::format("{}: {}\n", request.out, figures);
    // Still 2 although a file now exists, so a caller can tell a near miss from a hit. RunPlan
    // counts it as success for entries that allow the closest layout.
    if (!generated.metTarget) {
        err << fmt::format("generate: none of {} layouts met the {} target; wrote the closest\n",
                           generated.attempts, request.difficulty);
        return 2;
    }
    return 0;
}

int RunCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    if (files.empty()) {
        err << "check: no level files given\n";
        return 1;
    }
    // Set to 1 by a bad file and never reset, so one failure decides the status while the
    // remaining files are still checked and reported.
    int status = 0;
    for (const std::string& file : files) {
        const auto loaded = content::LoadLevelFile(file);
        if (!loaded.ok()) {
            err << loaded.DescribeErrors();
            status = 1;
            continue;
        }
        const solver::SolveResult result = solver::Solve(*loaded.level);
        if (result.verdict == solver::Verdict::Solvable &&
            !solver::IsSolution(*loaded.level, result.solution)) {
            // The solver and the plain replay disagree: a fault of the tool, never a pass.
            err << fmt::format("{}: the solution found does not replay; please report this level\n", file);
            status = 1;
            continue;
        }
        const std::string line =
            fmt::format("{}: {}; {}\n", file, solver::VerdictName(result.verdict), DescribeFigures(result));
        if (result.verdict == solver::Verdict::Solvable) {
            out << line;
        } else {
            err << line;
            // Unknown is not a proof that the level is unsolvable, hence the extra line; it fails
            // the check all the same, because a pass needs a proven solution.
            if (result.verdict == solver::Verdict::Unknown) {
                err << fmt::format("{}: the search ran out of budget before it could decide\n", file);
            }
            status = 1;
        }
    }
    return status;
}

namespace {

/// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF), as
/// JSON text must be.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    // At the top of each round i stands on the first byte of a character, and the first byte alone
    // fixes the length.
    while (i < text.size()) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned char c = byte(i);
        std::size_t length;
        unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            // The second byte's range shuts out what the first byte cannot: after E0, anything
            // below A0 would be an overlong form, and after ED, anything above 9F would be a
            // surrogate (ED A0 80 is U+D800).
            lo = c == 0xE0 ? 0xA0 : 0x80;
            hi = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            // Same idea for four bytes: F0 needs at least 90 to reach U+10000, and F4 may go no
            // higher than 8F, since F4 8F BF BF is U+10FFFF.
            lo = c == 0xF0 ? 0x90 : 0x80;
            hi = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            // Reached by 80 to BF, which only continue a character, by C0 and C1, which only begin
            // overlong forms, and by F5 and above.
            return false;
        }
        // The length test must come first: it keeps byte(i + 1), and the loop below, from reading
        // past the end when the text stops inside a character.
        if (i + length > text.size() || byte(i + 1) < lo || byte(i + 1) > hi)
            return false;
        for (std::size_t k = 2; k < length; ++k) {
            if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
                return false;
        }
        i += length;
    }
    return true;
}

/// `text` with every byte that is not printable ASCII written as \xNN, so that a name which is not
/// UTF-8 can be shown (and found) whatever the terminal makes of its bytes.
std::string ShowBytes(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        // Through unsigned char, because a plain char may be signed and a byte such as E9 would
        // then compare as negative.
        const auto c = static_cast<unsigned char>(ch);
        // The backslash is escaped too, as \x5C, so a \x in the result always stands for one
        // original byte.
        out += c >= 0x20 && c < 0x7F && c != '\\' ? std::string(1, ch) : fmt::format("\\x{:02X}", c);
    }
    return out;
}

}  // namespace

int RunList(const ListRequest& request, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    // With an error code the test does not throw; a path that cannot be examined counts as no
    // folder.
    std::error_code ec;
    if (!fs::is_directory(request.dir, ec)) {
        err << fmt::format("list: {}: no such folder\n", request.dir);
        return 1;
    }
    const std::vector<std::string> files = content::LevelFilesIn(request.dir);
    if (files.empty()) {
        err << fmt::format("list: {}: no level files (*.json other than levels.json)\n", request.dir);
        return 1;
    }
    // The game loops from this index once the player has passed the last level; outside the list it
    // would pick no level at all.
    const int n = static_cast<int>(files.size());
    // There is at least one file by now, so the range is never empty. The request's default of 8
    // needs a folder of nine levels or more.
    if (request.loopStart < 0 || request.loopStart >= n) {
        err << fmt::format("list: the loop start index {} must lie in 0 to {} for {} levels\n",
                           request.loopStart, n - 1, n);
        return 1;
    }
    // Scene paths are relative to the assets folder, the parent of the levels folder (named in full:
    // "." or ".." has no name of its own).
    fs::path folder = fs::absolute(request.dir).lexically_normal();
    // A trailing slash survives normalising and leaves the file name empty; stepping to the parent
    // drops only the slash. For "assets/levels/" the scenes then read "levels/level_001.json".
    if (folder.filename().empty())
        folder = folder.parent_path();
    int status = 0;
    std::vector<std::string> scenes;
    for (const std::string& file : files) {
        // The list is JSON, whose text is UTF-8: a name in another encoding cannot be written into it.
        const std::string scene = (folder.filename() / fs::path(file).filename()).generic_string();
        if (!IsUtf8(scene)) {
            err << fmt::format(
                "list: {}: the name \"{}\" is not valid UTF-8, and the level list can only "
                "name files in UTF-8; rename it\n",
                ShowBytes(file), ShowBytes(scene));
            status = 1;
            continue;
        }
        scenes.push_back(scene);
        // Loaded only to prove that the file is valid; the list itself takes just the path. Going
        // on after a failure lets one run report every bad file.
        const auto loaded = content::LoadLevelFile(file);
        if (!loaded.ok()) {
            err << loaded.DescribeErrors();
            status = 1;
        }
    }
    if (status != 0) {
        err << "list: no list written; fix the level files above first\n";
        return status;
    }
    content::LevelList list;
    list.loopedLevelStartIndex = request.loopStart;
    for (const std::string& scene : scenes)
        list.levels.emplace_back(scene);
    game::LevelController::ValidateConfigs(list.levels, 0);

    const std::string target =
        request.out.empty() ? (fs::path(request.dir) / "levels.json").string() : request.out;
    std::string error;
    if (!content::WriteLevelList(target, list, error)) {
        err << "list: " << error << "\n";
        return 1;
    }
    // Players count from 1 and the list from 0: index 8 is shown as level 9.
    out << fmt::format("{}: {} levels, looping from level {} (index {})\n", target, n, request.loopStart + 1,
                       request.loopStart);
    return 0;
}

int RunPlan(const std::string& planFile, const std::string& dir, std::ostream& out, std::ostream& err,
            int jobs) {
    LevelPlan plan;
    std::string error;
    if (!LoadLevelPlan(planFile, plan, error)) {
        err << "plan: " << error << "\n";
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Levels are independent: each is made from its own seed and settings, so any number may be made at
    // once and the files stay the same. Output is collected per level and printed in plan order.
    const std::size_t n = plan.levels.size();
    // One slot per level, sized before any thread starts. Each worker writes only the slots of the
    // indices it has claimed, so no lock is needed.
    std::vector<std::string> outs(n), errs(n);
    std::vector<int> status(n, 0);
    std::atomic<std::size_t> next{0};
    auto work = [&]() {
        // The atomic increment hands out each index once. A worker stops at its first index past
        // the end, so next may finish above n.
        for (std::size_t i = next++; i < n; i = next++) {
            // A copy, so the plan shared by the threads is never changed.
            GenerateRequest request = plan.levels[i].request;
            request.writeClosest = plan.levels[i].allowClosest;
            // Numbered from 1 and padded to three digits: index 0 becomes level_001.json.
            request.out = (std::filesystem::path(dir) / fmt::format("level_{:03}.json", i + 1)).string();
            std::ostringstream o, e;
            if (!plan.levels[i].note.empty())
                o << fmt::format("level {}: {}\n", i + 1, plan.levels[i].note);
            status[i] = RunGenerate(request, o, e);
            // The closest layout was written in this case, because writeClosest was set from the
            // same flag.
            if (status[i] == 2 && plan.levels[i].allowClosest)
                status[i] = 0;
            outs[i] = o.str();
            errs[i] = e.str();
        }
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works as well: 4 jobs start 3 threads, and 1 or less
    // starts none.
    for (int t = 1; t < std::max(1, jobs); ++t)
        threads.emplace_back(work);
    work();
    // The workers hold references to the locals above, and their results may be read only once all
    // have finished.
    for (auto& t : threads)
        t.join();
    int result = 0;
    for (std::size_t i = 0; i < n; ++i) {
        out << outs[i];
        err << errs[i];
        if (status[i] != 0) {
            err << fmt::format("plan: {}: levels[{}] could not be generated\n", planFile, i);
            result = 1;
        }
    }
    // Level files already written stay in the folder, but no list is made from an incomplete set.
    if (result != 0)
        return result;
    // The list covers the folder rather than the plan, so other level files lying there are
    // checked and listed too. The plan's loop start is tested against that number of files.
    ListRequest list;
    list.dir = dir;
    list.loopStart = plan.loopedLevelStartIndex;
    return RunList(list, out, err);
}

}  // namespace levels
