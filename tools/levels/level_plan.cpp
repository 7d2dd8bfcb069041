// Level plan reading: strict, so a typo in a setting is an error rather than a silently different level.
#include "levels/level_plan.hpp"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace levels {

namespace {

using nlohmann::json;

struct Reader {
    const std::string& source;
    std::string& error;

    bool Fail(const std::string& where, const std::string& what) {
        error = fmt::format("{}: {}: {}", source, where, what);
        return false;
    }
    bool Int(const json& v, const std::string& where, int& out) {
        if (!v.is_number_integer())
            return Fail(where, "expected an integer");
        out = v.get<int>();
        return true;
    }
    bool Number(const json& v, const std::string& where, double& out) {
        if (!v.is_number())
            return Fail(where, "expected a number");
        out = v.get<double>();
        return true;
    }
    template <typename T>
    bool Optional(const json& v, const std::string& where, std::optional<T>& out) {
        T value{};
        bool ok;
        if constexpr (std::is_same_v<T, int>)
            ok = Int(v, where, value);
        else
            ok = Number(v, where, value);
        if (ok)
            out = value;
        return ok;
    }

    bool Target(const json& v, const std::string& where, solver::DifficultyRange& t) {
        if (!v.is_object())
            return Fail(where, "expected an object");
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& k = it.key();
            const std::string at = where + "." + k;
            bool ok;
            if (k == "minDeadFirstMoves")
                ok = Int(*it, at, t.minDeadFirstMoves);
            else if (k == "maxDeadFirstMoves")
                ok = Int(*it, at, t.maxDeadFirstMoves);
            else if (k == "minBoxedInCats")
                ok = Int(*it, at, t.minBoxedInCats);
            else if (k == "maxBoxedInCats")
                ok = Int(*it, at, t.maxBoxedInCats);
            else if (k == "minForcedSteps")
                ok = Int(*it, at, t.minForcedSteps);
            else if (k == "maxForcedSteps")
                ok = Int(*it, at, t.maxForcedSteps);
            else if (k == "minMeanClasses")
                ok = Number(*it, at, t.minMeanClasses);
            else if (k == "maxMeanClasses")
                ok = Number(*it, at, t.maxMeanClasses);
            else
                return Fail(at, "unknown field");
            if (!ok)
                return false;
        }
        return true;
    }

    bool Level(const json& v, const std::string& where, PlannedLevel& level) {
        if (!v.is_object())
            return Fail(where, "expected an object");
        if (!v.contains("seed"))
            return Fail(where + ".seed", "missing");
        GenerateRequest& r = level.request;
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& k = it.key();
            const std::string at = where + "." + k;
            bool ok = true;
            if (k == "seed") {
                if (!it->is_number_unsigned())
                    return Fail(at, "expected a whole number, 0 or more");
                r.seed = it->get<std::uint64_t>();
            } else if (k == "note" || k == "difficulty" || k == "lighting" || k == "intro") {
                if (!it->is_string() || (k != "note" && it->get<std::string>().empty()))
                    return Fail(at, k == "note" ? "expected a string" : "expected a non-empty string");
                (k == "note"         ? level.note
                 : k == "difficulty" ? r.difficulty
                 : k == "lighting"   ? r.lighting
                                     : r.intro) = it->get<std::string>();
            } else if (k == "tutorial" || k == "allowClosest") {
                if (!it->is_boolean())
                    return Fail(at, "expected true or false");
                (k == "tutorial" ? r.tutorial : level.allowClosest) = it->get<bool>();
            } else if (k == "columns") {
                ok = Int(*it, at, r.columns);
            } else if (k == "rows") {
                ok = Int(*it, at, r.rows);
            } else if (k == "kinds") {
                ok = Optional(*it, at, r.kinds);
            } else if (k == "boxes") {
                ok = Optional(*it, at, r.boxes);
            } else if (k == "minCats") {
                ok = Optional(*it, at, r.minCatsPerBox);
            } else if (k == "maxCats") {
                ok = Optional(*it, at, r.maxCatsPerBox);
            } else if (k == "attempts") {
                ok = Optional(*it, at, r.attempts);
            } else if (k == "bigShare") {
                ok = Optional(*it, at, r.bigBoxShare);
            } else if (k == "rocks") {
                ok = Optional(*it, at, r.rockShare);
            } else if (k == "twoCellShare") {
                ok = Optional(*it, at, r.twoCellShare);
            } else if (k == "mixedShare") {
                ok = Optional(*it, at, r.mixedBoxShare);
            } else if (k == "middleShare") {
                ok = Optional(*it, at, r.middleBoxShare);
            } else if (k == "target") {
                solver::DifficultyRange t;
                ok = Target(*it, at, t);
                r.target = t;
            } else {
                return Fail(at, "unknown field");
            }
            if (!ok)
                return false;
        }
        if (!ParseDifficulty(r.difficulty))
            return Fail(where + ".difficulty", "must be easy, medium or hard, not \"" + r.difficulty + "\"");
        return true;
    }
};

}  // namespace

bool ParseLevelPlan(const std::string& text, const std::string& source, LevelPlan& out, std::string& error) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        error = source + ": not valid JSON: " + e.what();
        return false;
    }
    Reader read{source, error};
    if (!doc.is_object())
        return read.Fail("top level", "expected an object");
    LevelPlan plan;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& k = it.key();
        if (k == "version") {
            if (!it->is_number_integer() || it->get<int>() != 1)
                return read.Fail(k, "must be 1");
        } else if (k == "loopedLevelStartIndex") {
            if (!read.Int(*it, k, plan.loopedLevelStartIndex))
                return false;
        } else if (k == "levels") {
            if (!it->is_array() || it->empty())
                return read.Fail(k, "expected a non-empty array");
            for (std::size_t i = 0; i < it->size(); ++i) {
                PlannedLevel level;
                if (!read.Level((*it)[i], fmt::format("levels[{}]", i), level))
                    return false;
                plan.levels.push_back(std::move(level));
            }
        } else {
            return read.Fail(k, "unknown field");
        }
    }
    if (!doc.contains("version"))
        return read.Fail("version", "missing");
    if (!doc.contains("levels"))
        return read.Fail("levels", "missing");
    out = std::move(plan);
    return true;
}

bool LoadLevelPlan(const std::string& path, LevelPlan& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return false;
    }
    std::stringstream s;
    s << in.rdbuf();
    return ParseLevelPlan(s.str(), path, out, error);
}

}  // namespace levels
