// A fault found in a data file (a level, the level list, a catalogue, a plan): which file, where in it,
// and what is wrong. Every reader of outside data reports its faults this way, so a message always
// reads "levels/level_003.json: boxes[2].cells[0]: cell [9, 1] is outside the 6 x 8 board".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct DataFault {
    std::string source;   ///< the file (or the name given for parsed text)
    std::string place;    ///< "boxes[2].cells[0]", "line 4, column 7"; empty for the file as a whole
    std::string message;  ///< what is wrong

    /// "source: place: message" (the place is left out when empty).
    std::string Describe() const;
};

/// Every fault, one Describe() line each, joined by newlines (no newline after the last).
std::string DescribeFaults(const std::vector<DataFault>& faults);

/// `text` kept whole up to `limit` bytes; a longer one is cut there, back to the start of the UTF-8
/// character the cut would split, and `ellipsis` is added. For messages that quote a file's contents,
/// where one huge token must not fill the log.
std::string ShortenedText(std::string text, std::size_t limit, std::string_view ellipsis);

}  // namespace content
