// Level plan reading: strict, so a typo in a setting is an error rather than a silently different level;
// every fault of the plan is told at once.
#include "levels/level_plan.hpp"

#include <fmt/format.h>

#include <limits>

#include "content/json_document.hpp"
#include "content/json_field.hpp"

namespace levels {

namespace {

using content::JsonDocument;
using content::JsonField;

// Reads a JSON plan into a LevelPlan, from text or from a file, through one shared path. ReadPlan
// checks the root fields and passes each list item to ReadLevel, which fills a GenerateRequest
// with the help of Optional and ReadTarget. Faults gather in the JsonDocument while reading goes
// on with default values, so a half-wrong plan is read to its end and every complaint comes out
// together. Only then is the document asked whether it is ok, and the caller's plan is replaced
// only if it is.
constexpr std::size_t kMaxPlanBytes = std::size_t{1} << 20;
// The largest finite double, used with its negative as bounds where a number needs no narrower
// range at this stage.
constexpr double kAnyNumber = std::numeric_limits<double>::max();
constexpr int kPlanAttempts = 60;

// Each bound falls back to the value t already holds, so a bound that is left out or cannot be
// read stays as the caller set it.
void ReadTarget(const JsonField& v, solver::DifficultyRange& t) {
    if (!v.Fields({}, {"minDeadFirstMoves", "maxDeadFirstMoves", "minBoxedInCats", "maxBoxedInCats",
                       "minForcedSteps", "maxForcedSteps", "minMeanClasses", "maxMeanClasses"}))
        return;
    t.minDeadFirstMoves = v["minDeadFirstMoves"].Int().value_or(t.minDeadFirstMoves);
    t.maxDeadFirstMoves = v["maxDeadFirstMoves"].Int().value_or(t.maxDeadFirstMoves);
    t.minBoxedInCats = v["minBoxedInCats"].Int().value_or(t.minBoxedInCats);
    t.maxBoxedInCats = v["maxBoxedInCats"].Int().value_or(t.maxBoxedInCats);
    t.minForcedSteps = v["minForcedSteps"].Int().value_or(t.minForcedSteps);
    t.maxForcedSteps = v["maxForcedSteps"].Int().value_or(t.maxForcedSteps);
    t.minMeanClasses = v["minMeanClasses"].Number(-kAnyNumber, kAnyNumber).value_or(t.minMeanClasses);
    t.maxMeanClasses = v["maxMeanClasses"].Number(-kAnyNumber, kAnyNumber).value_or(t.maxMeanClasses);
}

template <typename T>
void Optional(const JsonField& v, std::optional<T>& out) {
    // Read into a local first, so that a missing or faulty value leaves out as it was. Attempts
    // rely on this: 60 is set beforehand and must survive an entry that names none.
    std::optional<T> value;
    if constexpr (std::is_same_v<T, int>)
        value = v.Int();
    else
        value = v.Number(-kAnyNumber, kAnyNumber);
    if (value)
        out = value;
}

// Fills one entry. The seed is the one field an entry must have; when the field check fails, the
// rest of the entry is not read and the level keeps its defaults.
void ReadLevel(const JsonField& v, PlannedLevel& level) {
    if (!v.Fields({"seed"}, {"note",        "difficulty", "tutorial", "columns",      "rows",
                             "kinds",       "boxes",      "minCats",  "maxCats",      "attempts",
                             "stateBudget", "bigShare",   "rocks",    "twoCellShare", "mixedShare",
                             "middleShare", "target",     "lighting", "intro",        "allowClosest"}))
        return;
    GenerateRequest& r = level.request;
    r.seed = v["seed"].Unsigned().value_or(r.seed);
    level.note = v["note"].String().value_or(level.note);
    r.tutorial = v["tutorial"].Bool().value_or(r.tutorial);
    level.allowClosest = v["allowClosest"].Bool().value_or(level.allowClosest);
    for (const char* name : {"lighting", "intro"}) {
        if (const auto text = v[name].String()) {
            // An empty text is still stored below, but the fault recorded here makes ReadPlan
            // refuse the whole plan, so it never reaches a caller.
            if (text->empty())
                v[name].Fault("must not be empty (leave the field out instead)");
            (std::string_view(name) == "lighting" ? r.lighting : r.intro) = *text;
        }
    }
    r.columns = v["columns"].Int().value_or(r.columns);
    r.rows = v["rows"].Int().value_or(r.rows);
    Optional(v["kinds"], r.kinds);
    Optional(v["boxes"], r.boxes);
    Optional(v["minCats"], r.minCatsPerBox);
    Optional(v["maxCats"], r.maxCatsPerBox);
    // The shipped levels were made with the first presets, 60 attempts where an entry names none and
    // without a budget over all attempts: the plan keeps all three, so it rebuilds the same files
    // whatever the generator's defaults.
    r.presets = solver::PresetRevision::First;
    r.attempts = kPlanAttempts;
    r.stateBudget = 0;
    // Must come after the plan's own 60 is set, or that would overwrite the entry's number; the
    // same holds for stateBudget below.
    Optional(v["attempts"], r.attempts);
    if (const auto budget = v["stateBudget"].Unsigned())
        r.stateBudget = static_cast<std::size_t>(*budget);
    Optional(v["bigShare"], r.bigBoxShare);
    Optional(v["rocks"], r.rockShare);
    Optional(v["twoCellShare"], r.twoCellShare);
    Optional(v["mixedShare"], r.mixedBoxShare);
    Optional(v["middleShare"], r.middleBoxShare);
    // Starts from a fresh range rather than the preset's, so naming only minDeadFirstMoves drops
    // the preset's other bounds. The command line's target options work differently: they keep
    // them.
    if (v["target"].present()) {
        solver::DifficultyRange t;
        ReadTarget(v["target"], t);
        r.target = t;
    }
    if (const auto difficulty = v["difficulty"].String()) {
        r.difficulty = *difficulty;
        // The name is checked while the plan is read, so a misspelt difficulty is reported with
        // the other faults before any level is generated.
        if (!ParseDifficulty(r.difficulty))
            v["difficulty"].Fault("must be easy, medium or hard, not \"" + r.difficulty + "\"");
    }
}

// Builds the plan in a local and moves it to out at the end, so on failure out keeps what it held
// and only error changes.
bool ReadPlan(JsonDocument& doc, LevelPlan& out, std::string& error) {
    LevelPlan plan;
    const JsonField root = doc.root();
    if (root.Fields({"version", "levels"}, {"loopedLevelStartIndex"})) {
        // Only a version that was read as a number is compared here; a null result has no value to
        // put in the message.
        if (const auto version = root["version"].Int(); version && *version != 1)
            root["version"].Fault(
                fmt::format("unsupported version {}; this build reads version 1", *version));
        const JsonField loopStart = root["loopedLevelStartIndex"];
        // Kept apart from the value with its default, because the range check below words its
        // message by whether the number was read or left out.
        const std::optional<int> loopStartRead = loopStart.Int();
        plan.loopedLevelStartIndex = loopStartRead.value_or(plan.loopedLevelStartIndex);
        const auto levels = root["levels"].Items();
        // The array test keeps a value of another type from also being told that it lists no
        // levels.
        if (root["levels"].IsArray() && levels.empty())
            root["levels"].Fault("must list at least one level");
        for (const JsonField& v : levels) {
            PlannedLevel level;
            ReadLevel(v, level);
            plan.levels.push_back(std::move(level));
        }
        // Checked now, against the plan's own levels: found only when the list is written, it would
        // come after every level file had been made again and written over the old ones.
        const int n = static_cast<int>(plan.levels.size());
        const int start = plan.loopedLevelStartIndex;
        // The default can be out of range too: a plan of 3 levels without the field gets "is 8
        // when left out, which does not lie in 0 to 2 for 3 levels". A field that is present but
        // was not read as a whole number gets no message here, since the 8 tested is not what the
        // plan says. With no levels there is no range to name, so the check is skipped.
        if (n > 0 && (start < 0 || start >= n)) {
            const std::string levelCount = fmt::format("{} level{}", n, n == 1 ? "" : "s");
            if (loopStartRead)
                loopStart.Fault(fmt::format("must lie in 0 to {} for {}, not {}", n - 1, levelCount, start));
            else if (!loopStart.present())
                loopStart.Fault(fmt::format("is {} when left out, which does not lie in 0 to {} for {}",
                                            start, n - 1, levelCount));
        }
    }
    if (!doc.ok()) {
        error = doc.DescribeFaults();
        return false;
    }
    out = std::move(plan);
    return true;
}

}  // namespace

bool ParseLevelPlan(const std::string& text, const std::string& source, LevelPlan& out, std::string& error) {
    JsonDocument doc = JsonDocument::Parse(text, source);
    return ReadPlan(doc, out, error);
}

bool LoadLevelPlan(const std::string& path, LevelPlan& out, std::string& error) {
    // Unlike ParseLevelPlan, hands over a size limit of 1 MiB (1 << 20 bytes) along with the path.
    JsonDocument doc = JsonDocument::Load(path, kMaxPlanBytes);
    return ReadPlan(doc, out, error);
}

}  // namespace levels
