// Fault texts.
#include "content/data_fault.hpp"

namespace content {

std::string DataFault::Describe() const {
    return place.empty() ? source + ": " + message : source + ": " + place + ": " + message;
}

std::string DescribeFaults(const std::vector<DataFault>& faults) {
    std::string text;
    for (const DataFault& f : faults)
        text += (text.empty() ? "" : "\n") + f.Describe();
    return text;
}

}  // namespace content
