// Fault texts.
#include "content/data_fault.hpp"

namespace content {

std::string DataFault::Describe() const {
    return place.empty() ? source + ": " + message : source + ": " + place + ": " + message;
}

std::string DescribeFaults(const std::vector<DataFault>& faults) {
    std::string text;
    for (const DataFault& f : faults) {
        // Empty only before the first fault, since Describe() always yields at least ": ".
        if (!text.empty())
            text += '\n';
        text += f.Describe();
    }
    return text;
}

std::string ShortenedText(std::string text, std::size_t limit, std::string_view ellipsis) {
    if (text.size() <= limit)
        return text;
    std::size_t cut = limit;
    // text[cut] is in range because the size exceeds the limit. With limit 2, "aé" (3 bytes) has a
    // continuation byte at 2, so cut drops to 1.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;  // a continuation byte: the character began before it
    text.resize(cut);
    text += ellipsis;
    return text;
}

}  // namespace content
