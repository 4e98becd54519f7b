#pragma once
// Just enough JSON for the probe's records: objects, arrays, strings,
// numbers (kept as text so 64-bit values stay exact), true, false, null.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace e2e {

class JsonValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    // Parses one JSON text; false (and a Null value) when it is not valid.
    static bool parse(const std::string& text, JsonValue& out);

    Kind kind() const { return kind_; }
    bool isObject() const { return kind_ == Kind::Object; }

    // Member access on objects; a missing member reads as Null.
    const JsonValue& operator[](const std::string& name) const;
    bool has(const std::string& name) const;

    std::string text() const { return kind_ == Kind::String ? text_ : std::string(); }
    std::uint64_t number() const;
    bool flag() const { return kind_ == Kind::Bool && flag_; }
    const std::vector<JsonValue>& items() const { return items_; }

private:
    friend class JsonParser;
    Kind kind_ = Kind::Null;
    bool flag_ = false;
    std::string text_;  // string value, or the digits of a number
    std::vector<JsonValue> items_;
    std::map<std::string, JsonValue> members_;
};

}  // namespace e2e
