// Parsing with nlohmann's SAX interface instead of json::parse: the handler builds the same tree but
// sees every key (to refuse duplicates at their place), every nesting step (to cap the depth) and every
// error with its byte position (nlohmann's own number-overflow error carries none), and nothing is
// thrown at the reader.
#include "content/json_document.hpp"

#include <fmt/format.h>

#include "content/json_field.hpp"
#include "engine/bounded_file_reader.hpp"

namespace content {

using nlohmann::json;

namespace {

// The longest message text kept from the library: its "last read" part can quote a whole huge token.
constexpr std::size_t kMaxLibraryMessage = 160;

/// "line L, column C" of the byte a fault was found at, counted as an editor does (both from 1).
/// `offset` is the library's count of the bytes read, the faulty one last.
std::string LineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    // The faulty byte may be a line's own newline (a string left open): it belongs to that line.
    const std::size_t faulty = offset > 0 ? offset - 1 : 0;
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < faulty; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return fmt::format("line {}, column {}", line, offset - lineStart);
}

/// The library's reason without its "[json.exception.parse_error.101] parse error at ...: " opening.
std::string Reason(const json::exception& e) {
    std::string what = e.what();
    if (const auto close = what.find("] ");
        what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
        what.erase(0, close + 2);
    if (what.rfind("parse error", 0) == 0) {
        if (const auto colon = what.find(": "); colon != std::string::npos)
            what.erase(0, colon + 2);
    }
    return ShortenedText(std::move(what), kMaxLibraryMessage, "...");
}

/// Builds the tree as nlohmann's own DOM parser would, noting faults in the document.
class TreeBuilder {
public:
    TreeBuilder(json& root, std::string_view text, JsonDocument& document)
        : root_(root), text_(text), document_(document) {}

    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(json::number_integer_t v) { return Add(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Add(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Add(v); }
    bool string(json::string_t& v) { return Add(std::move(v)); }
    bool binary(json::binary_t& v) { return Add(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(json::string_t& k) {
        Frame& top = frames_.back();
        if (top.node->contains(k))
            document_.Fault(Path(), fmt::format("field \"{}\" appears twice", k));
        top.key = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const json::exception& e) {
        // Error 406 is a number beyond a double (1e400); the library's text does not say where.
        std::string reason = Reason(e);
        if (e.id == 406)
            reason = "a number too large to read (" + reason + ")";
        document_.Fault(LineAndColumn(text_, position), "not valid JSON: " + reason);
        return false;
    }

private:
    struct Frame {
        json* node;
        std::string key;  ///< the key of the value being read, in an object
    };

    template <typename V>
    bool Add(V&& v) {
        Place(json(std::forward<V>(v)));
        return true;
    }

    json* Place(json&& v) {
        if (frames_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Frame& top = frames_.back();
        if (top.node->is_array()) {
            top.node->push_back(std::move(v));
            return &top.node->back();
        }
        json& slot = (*top.node)[top.key];
        slot = std::move(v);
        return &slot;
    }

    bool Open(json&& container) {
        if (static_cast<int>(frames_.size()) >= kMaxJsonDepth) {
            document_.Fault("",
                            fmt::format("arrays and objects are nested more than {} deep", kMaxJsonDepth));
            return false;
        }
        json* node = Place(std::move(container));
        frames_.push_back({node, {}});
        return true;
    }

    bool Close() {
        frames_.pop_back();
        return true;
    }

    // The place of the innermost open container, as readers name places: "boxes[1].cells".
    std::string Path() const {
        std::string path;
        for (std::size_t i = 0; i + 1 < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            if (f.node->is_array()) {
                path += fmt::format("[{}]", f.node->size() - 1);
            } else {
                path += (path.empty() ? "" : ".") + f.key;
            }
        }
        return path;
    }

    json& root_;
    std::string_view text_;
    JsonDocument& document_;
    std::vector<Frame> frames_;
};

}  // namespace

JsonDocument JsonDocument::Load(const std::filesystem::path& file, std::size_t maxBytes, std::string source) {
    if (source.empty())
        source = file.string();
    const engine::BoundedFileRead read = engine::ReadBoundedFile(file, maxBytes);
    return JsonDocument(std::move(source), read.text, read.ok() ? std::string() : read.error);
}

JsonDocument JsonDocument::Parse(std::string_view text, std::string source) {
    return JsonDocument(std::move(source), text, {});
}

JsonDocument::JsonDocument(std::string source, std::string_view text, std::string readError)
    : source_(std::move(source)) {
    if (!readError.empty()) {
        Fault("", std::move(readError));
        return;
    }
    TreeBuilder builder(root_, text, *this);
    try {
        parsed_ = json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const json::exception& e) {
        // The SAX parser reports through parse_error(); this is only a second line of defence.
        Fault("", "not valid JSON: " + Reason(e));
        parsed_ = false;
    }
    if (!parsed_)
        root_ = nullptr;
}

JsonField JsonDocument::root() {
    return JsonField(parsed_ ? &root_ : nullptr, "", *this);
}

void JsonDocument::Fault(std::string place, std::string message) {
    faults_.push_back({source_, std::move(place), std::move(message)});
}

std::string JsonDocument::DescribeFaults() const {
    return content::DescribeFaults(faults_);
}

}  // namespace content
