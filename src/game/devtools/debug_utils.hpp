// Text for log lines: sequences as "{a, b}", maps as "{k:v, k:v}", absent ones as "null".
#pragma once

#include <sstream>
#include <string>

namespace game {

class DebugUtils {
public:
    /// "{" elements joined by ", " "}", or "null" for no sequence.
    template <class Sequence>
    static std::string ToString(const Sequence* sequence) {
        if (!sequence)
            return "null";
        std::ostringstream out;
        out << "{";
        bool first = true;
        for (const auto& e : *sequence) {
            if (!first)
                out << ", ";
            first = false;
            Write(out, e);
        }
        out << "}";
        return out.str();
    }

private:
    template <class T>
    static void Write(std::ostringstream& out, const T& value) {
        out << value;
    }
    template <class K, class V>
    static void Write(std::ostringstream& out, const std::pair<K, V>& entry) {
        out << entry.first << ":" << entry.second;
    }
};

}  // namespace game
