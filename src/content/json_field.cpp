// Field access with faults noted at the field's place. Ranges are checked on the stored 64-bit value
// (signed or unsigned as the parser kept it) before anything is narrowed, so 18446744073709551611 is
// "out of range", never -5.
#include "content/json_field.hpp"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>

#include "content/data_fault.hpp"
#include "content/json_document.hpp"

namespace content {

using nlohmann::json;

namespace {

// Limit handed to ShortenedText when a string value is quoted in a fault, so one long text cannot
// swamp the message.
constexpr std::size_t kMaxShownText = 40;

// Appends the reader's consequence to a message: "must be true or false, found 3" with "false is
// used" gives both parts joined by "; ". An empty `then` leaves the message alone.
std::string Then(std::string message, std::string_view then) {
    if (!then.empty()) {
        message += "; ";
        message += then;
    }
    return message;
}

/// Whether the whole number `v` lies in [lo, hi], compared without narrowing.
bool InRange(const json& v, std::int64_t lo, std::int64_t hi) {
    // The parser keeps numbers without a minus sign as unsigned. The sign of each bound is tested
    // before its cast, because a negative bound would turn into a huge one: with lo = -1 the cast
    // gives 18446744073709551615, and a plain 7 would be refused.
    if (v.is_number_unsigned()) {
        const std::uint64_t u = v.get<std::uint64_t>();
        return hi >= 0 && u <= static_cast<std::uint64_t>(hi) &&
               (lo <= 0 || u >= static_cast<std::uint64_t>(lo));
    }
    const std::int64_t i = v.get<std::int64_t>();
    return i >= lo && i <= hi;
}

// Numbers below this magnitude round to a finite float; at or above it they would become infinite
// (and converting them would be undefined): FLT_MAX plus half of its last step.
const double kFloatRoundLimit = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);

// Nothing for a number no finite float can hold. The test is written as "not below" because every
// comparison with NaN is false. 3.4028235e+38 is slightly above FLT_MAX as a double but under the
// limit, so it still becomes FLT_MAX; 1e39 does not pass.
std::optional<float> ToFloat(double d) {
    if (!(std::fabs(d) < kFloatRoundLimit))
        return std::nullopt;  // NaN as well
    return static_cast<float>(d);
}

}  // namespace

std::string JsonField::Show(const json& v) {
    switch (v.type()) {
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "an array";
        case json::value_t::string: {
            // The replace handler matters here: the default one throws on invalid UTF-8, and this
            // runs while a fault is being written. dump() also adds the quotes and escapes control
            // characters, so the tail given for shortening ends in a quote of its own.
            return "the text " + ShortenedText(v.dump(-1, ' ', false, json::error_handler_t::replace),
                                               kMaxShownText, "...\"");
        }
        case json::value_t::binary:
            return "binary data";
        case json::value_t::discarded:
            return "nothing";
        default:
            return v.dump();  // null, true/false and numbers as written
    }
}

// Const because only the document's list changes, not the field. The document is held by plain
// pointer and must outlive its fields.
void JsonField::Fault(std::string message) const {
    document_->Fault(place_, std::move(message));
}

// Needs a present field, since it reads the value to show it; the accessors test present() before
// they get here.
void JsonField::Wrong(const char* expected, std::string_view then) const {
    Fault(Then(fmt::format("must be {}, found {}", expected, Show(*value_)), then));
}

// A missing field is noted at the object, an unknown one at its own place: in "cats[1]", a missing
// "at" is placed at "cats[1]" and a stray "sped" at "cats[1].sped". Both still return true, so the
// reader goes on and its accessors return nothing for the missing fields. An absent object returns
// false without a fault.
bool JsonField::Fields(std::initializer_list<std::string_view> required,
                       std::initializer_list<std::string_view> optional) const {
    if (!present())
        return false;
    if (!value_->is_object()) {
        Wrong("an object", {});
        return false;
    }
    for (std::string_view name : required) {
        if (!value_->contains(name))
            Fault(fmt::format("missing field \"{}\"", name));
    }
    for (const auto& [key, item] : value_->items()) {
        bool known = false;
        for (std::string_view name : required)
            known = known || key == name;
        for (std::string_view name : optional)
            known = known || key == name;
        if (!known)
            (*this)[key].Fault("unknown field");
    }
    return true;
}

// Notes no fault itself. The child keeps its place even when absent, so a reader can still report
// there: "columns" under "board" becomes "board.columns", and under the root, whose place is
// empty, just "columns".
JsonField JsonField::operator[](std::string_view key) const {
    std::string place = place_.empty() ? std::string(key) : fmt::format("{}.{}", place_, key);
    const json* child = nullptr;
    // find() is used because the library's const operator[] must not be given a key that is
    // missing.
    if (present() && value_->is_object()) {
        if (auto it = value_->find(key); it != value_->end())
            child = &*it;
    }
    return JsonField(child, std::move(place), *document_);
}

bool JsonField::IsArray() const {
    if (!present())
        return false;
    if (!value_->is_array()) {
        Wrong("an array", {});
        return false;
    }
    return true;
}

// Each item points into the document's own array, so nothing is copied but the places. An absent
// array gives an empty list without a fault.
std::vector<JsonField> JsonField::Items() const {
    std::vector<JsonField> items;
    if (!IsArray())
        return items;
    items.reserve(value_->size());
    for (std::size_t i = 0; i < value_->size(); ++i)
        items.emplace_back(&(*value_)[i], fmt::format("{}[{}]", place_, i), *document_);
    return items;
}

// 3.0 is refused as well as "3", because the parser stores it as floating point.
std::optional<int> JsonField::Int(int lo, int hi, std::string_view then) const {
    if (!present())
        return std::nullopt;
    if (!value_->is_number_integer()) {
        Wrong("a whole number", then);
        return std::nullopt;
    }
    if (!InRange(*value_, lo, hi)) {
        const std::string shown = value_->dump();
        // Only picks the wording. With Int(1), a 0 reads "must be at least 1", while 3000000000 is
        // not below the bound and gets the full range up to 2147483647. The lo > 0 test again
        // keeps a negative bound from being cast to unsigned.
        const bool below = value_->is_number_unsigned()
                               ? lo > 0 && value_->get<std::uint64_t>() < static_cast<std::uint64_t>(lo)
                               : value_->get<std::int64_t>() < lo;
        if (hi != std::numeric_limits<int>::max())
            Fault(Then(fmt::format("must be between {} and {}, found {}", lo, hi, shown), then));
        else if (below && lo != std::numeric_limits<int>::min())
            Fault(Then(fmt::format("must be at least {}, found {}", lo, shown), then));
        else
            Fault(Then(fmt::format("must be a whole number from {} to {}, found {}", lo, hi, shown), then));
        return std::nullopt;
    }
    // Cannot lose anything: InRange has shown that the value lies between two ints.
    return static_cast<int>(value_->get<std::int64_t>());
}

std::optional<std::uint64_t> JsonField::Unsigned(std::string_view then) const {
    if (!present())
        return std::nullopt;
    // A negative value must be stopped before the unsigned read below, where -1 would wrap to
    // 18446744073709551615.
    if (!value_->is_number_integer() || (!value_->is_number_unsigned() && value_->get<std::int64_t>() < 0)) {
        Wrong("a whole number, 0 or more", then);
        return std::nullopt;
    }
    return value_->get<std::uint64_t>();
}

std::optional<double> JsonField::Number(double lo, double hi, std::string_view then) const {
    if (!present())
        return std::nullopt;
    if (!value_->is_number()) {
        Wrong("a number", then);
        return std::nullopt;
    }
    const double d = value_->get<double>();
    // The isfinite test is needed on its own, since NaN is neither below lo nor above hi.
    if (!std::isfinite(d) || d < lo || d > hi) {
        Fault(Then(fmt::format("must be a number from {} to {}, found {}", lo, hi, value_->dump()), then));
        return std::nullopt;
    }
    return d;
}

std::optional<float> JsonField::Float(float lo, float hi, std::string_view then) const {
    if (!present())
        return std::nullopt;
    if (!value_->is_number()) {
        Wrong("a number", then);
        return std::nullopt;
    }
    // Compared as the float the number becomes, so that "0.1" meets a bound of 0.1f and a float's
    // shortest text ("3.4028235e+38") reads back as the float it was written from.
    const auto f = ToFloat(value_->get<double>());
    // An empty `f` is tested first, so the bounds never read a missing float. 1e39 therefore gets
    // the same range message as a number that merely breaks the bounds.
    if (!f || *f < lo || *f > hi) {
        Fault(Then(fmt::format("must be a number from {} to {}, found {}", lo, hi, value_->dump()), then));
        return std::nullopt;
    }
    return f;
}

std::optional<float> JsonField::PositiveFloat(std::string_view then) const {
    if (!present())
        return std::nullopt;
    if (!value_->is_number()) {
        Wrong("a number", then);
        return std::nullopt;
    }
    const auto f = ToFloat(value_->get<double>());
    // Tested after the conversion: 1e-50 is above 0 as a double but rounds to 0 as a float, and is
    // refused.
    if (!f || !(*f > 0.0f)) {
        Fault(Then(fmt::format("must be above 0, found {}", value_->dump()), then));
        return std::nullopt;
    }
    return f;
}

std::optional<bool> JsonField::Bool(std::string_view then) const {
    if (!present())
        return std::nullopt;
    // Strict: 0, 1 and "true" are not taken as booleans.
    if (!value_->is_boolean()) {
        Wrong("true or false", then);
        return std::nullopt;
    }
    return value_->get<bool>();
}

// Returns a copy, so it may outlive the document. An empty string is accepted here; readers that
// need a name test for it themselves.
std::optional<std::string> JsonField::String(std::string_view then) const {
    if (!present())
        return std::nullopt;
    if (!value_->is_string()) {
        Wrong("a string", then);
        return std::nullopt;
    }
    return value_->get<std::string>();
}

std::optional<std::string> JsonField::RelativePath(std::string_view then) const {
    auto text = String(then);
    if (!text)
        return std::nullopt;
    // A NUL is refused because system calls that take C strings would stop at it and open a
    // different name from the one checked.
    bool inside = !text->empty() && text->front() != '/' && text->find('\0') == std::string::npos;
    // Whole parts are compared, so "a..b" passes while "a/../b" is refused, even though it would
    // end up inside. The check looks at the text alone and never asks the disk.
    for (const auto& part : std::filesystem::path(*text))
        inside = inside && part != "..";
    if (!inside) {
        Fault(Then(fmt::format("must be a relative path inside its folder, found {}", Show(*value_)), then));
        return std::nullopt;
    }
    return text;
}

}  // namespace content
