// A value inside a JsonDocument together with its place ("boxes[2].cells[0]"), so that each check a
// reader makes notes a fault with the file and the place and the reader goes on to the next field:
// one reading shows every fault of a file. Accessors return nothing after noting why (wrong type, out
// of range, huge integers included: they are compared, never narrowed first); a field that is absent
// returns nothing without a fault, since Fields() already reports the required ones.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

class JsonDocument;

class JsonField {
public:
    JsonField(const nlohmann::json* value, std::string place, JsonDocument& document)
        : value_(value), place_(std::move(place)), document_(&document) {}

    /// False for a field that is not in its object (or a document that did not parse).
    bool present() const { return value_ != nullptr; }
    const std::string& place() const { return place_; }
    /// The raw value; only valid when present().
    const nlohmann::json& value() const { return *value_; }

    /// Notes a fault at this place.
    void Fault(std::string message) const;

    // --- objects -------------------------------------------------------------------------------------
    /// Checks that this is an object holding every `required` field and nothing beyond `required` and
    /// `optional`; notes each fault. False only when this is not an object at all.
    bool Fields(std::initializer_list<std::string_view> required,
                std::initializer_list<std::string_view> optional = {}) const;
    /// The field `key` of this object; absent when there is none (or this is not an object).
    JsonField operator[](std::string_view key) const;

    // --- arrays --------------------------------------------------------------------------------------
    /// The items of this array, placed "name[i]"; none, after a fault, when this is not an array.
    std::vector<JsonField> Items() const;
    bool IsArray() const;  ///< notes a fault when present and not an array

    // --- values --------------------------------------------------------------------------------------
    // `then`, when given, is added to a fault's message: "must be true or false, found 3; false is used".
    std::optional<int> Int(int lo = std::numeric_limits<int>::min(), int hi = std::numeric_limits<int>::max(),
                           std::string_view then = {}) const;
    /// A whole number from 0 to 2^64 - 1.
    std::optional<std::uint64_t> Unsigned(std::string_view then = {}) const;
    /// A finite number in [lo, hi].
    std::optional<double> Number(double lo, double hi, std::string_view then = {}) const;
    /// A finite number in [lo, hi] that fits a float.
    std::optional<float> Float(float lo = std::numeric_limits<float>::lowest(),
                               float hi = std::numeric_limits<float>::max(),
                               std::string_view then = {}) const;
    /// A number above 0 that fits a float.
    std::optional<float> PositiveFloat(std::string_view then = {}) const;
    std::optional<bool> Bool(std::string_view then = {}) const;
    std::optional<std::string> String(std::string_view then = {}) const;
    /// A non-empty relative path that stays inside the folder it is relative to: no leading "/", no
    /// ".." part, no NUL byte. Data files name other data files only this way.
    std::optional<std::string> RelativePath(std::string_view then = {}) const;

    /// How a value is named in a message: "a string", "an array", or the number or text itself.
    static std::string Show(const nlohmann::json& v);

private:
    void Wrong(const char* expected, std::string_view then) const;

    const nlohmann::json* value_;
    std::string place_;
    JsonDocument* document_;
};

}  // namespace content
