// Level files: any text is either refused with faults that name the source, or read as a level that
// writes (LevelToJson) and reads back as the very same level and the very same text.
#include <fmt/format.h>

#include "content/level_file.hpp"
#include "fuzz_targets.hpp"

namespace catnap_fuzz {

namespace {

using content::LevelData;

// Gives an empty string when the levels match, otherwise the first part that differs, worded to
// fit into the caller's message. List sizes are compared before elements, so indexing b with a's
// positions stays in range.
std::string Differs(const LevelData& a, const LevelData& b) {
    if (a.version != b.version || a.columns != b.columns || a.rows != b.rows)
        return "the board size";
    if (a.blocked != b.blocked)
        return "the rocks";
    if (a.cats.size() != b.cats.size())
        return "the number of cats";
    // Cats are matched by position, so the same cats in another order count as a difference.
    for (std::size_t i = 0; i < a.cats.size(); ++i) {
        if (a.cats[i].id != b.cats[i].id || a.cats[i].at != b.cats[i].at ||
            a.cats[i].speed != b.cats[i].speed)
            return fmt::format("cats[{}]", i);
    }
    if (a.boxes.size() != b.boxes.size())
        return "the number of boxes";
    for (std::size_t i = 0; i < a.boxes.size(); ++i) {
        const auto& x = a.boxes[i];
        const auto& y = b.boxes[i];
        // The accepts sizes belong to this test because it guards the loop below: with 3 entries
        // against 2, same is already false and y.accepts[2] is never read.
        bool same = x.cells == y.cells && x.slots == y.slots && x.big == y.big &&
                    x.accepts.size() == y.accepts.size();
        for (std::size_t k = 0; same && k < x.accepts.size(); ++k)
            same = x.accepts[k].id == y.accepts[k].id && x.accepts[k].count == y.accepts[k].count;
        if (!same)
            return fmt::format("boxes[{}]", i);
    }
    if (a.tutorial != b.tutorial || a.lighting != b.lighting ||
        a.hints.hintFrequency != b.hints.hintFrequency ||
        a.hints.continuesHintFrequencyForTheSamePair != b.hints.continuesHintFrequencyForTheSamePair)
        return "the tutorial, hints or lighting";
    return {};
}

}  // namespace

std::string FuzzLevelFile(std::string_view input) {
    const auto first = content::ParseLevel(input, "fuzz.json");
    // Refusing the input is a valid outcome, but only with at least one fault, each carrying the
    // source name passed in and a message.
    if (!first.ok()) {
        if (first.errors.empty())
            return "a refused level with no fault";
        for (const auto& e : first.errors) {
            if (e.source != "fuzz.json" || e.message.empty())
                return "a fault without its file or message: " + e.Describe();
        }
        return {};
    }
    const std::string text = content::LevelToJson(*first.level);
    const auto second = content::ParseLevel(text, "written.json");
    if (!second.ok())
        return "an accepted level was written as a file that is refused:\n" + second.DescribeErrors() + text;
    // The levels are compared as well as the texts: a field the writer left out would give
    // identical text both times, yet come back here with another value.
    if (const std::string what = Differs(*first.level, *second.level); !what.empty())
        return "an accepted level read back differently in " + what + ":\n" + text;
    // Equal text also covers whatever is written but not compared in Differs.
    if (content::LevelToJson(*second.level) != text)
        return "an accepted level was written differently the second time:\n" + text;
    return {};
}

}  // namespace catnap_fuzz
