#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A value of an XML property list: dictionaries, arrays, strings, numbers, booleans.
// Numbers keep their text too, so "{{1,2},{3,4}}"-style strings and reals read alike.
class PlistValue {
public:
    enum class Type { None, Dict, Array, String, Integer, Real, Bool };

    Type type() const { return m_type; }
    bool isDict() const { return m_type == Type::Dict; }
    bool isArray() const { return m_type == Type::Array; }

    // Dictionary lookup; a missing key gives a None value.
    const PlistValue& operator[](const std::string& key) const;
    bool has(const std::string& key) const { return m_dict.count(key) != 0; }
    const std::map<std::string, PlistValue>& dict() const { return m_dict; }
    // Keys in file order (sheets are drawn in that order).
    const std::vector<std::string>& keys() const { return m_keys; }
    const std::vector<PlistValue>& array() const { return m_array; }

    const std::string& text() const { return m_text; }
    float asFloat(float fallback = 0.f) const;
    int asInt(int fallback = 0) const;
    bool asBool(bool fallback = false) const;

    // Parses a property list from memory; false (and a None value) when it is not one.
    static bool parse(const char* data, size_t size, PlistValue& out, std::string& error);
    // Through FileUtils; logs a line when missing or malformed.
    static bool load(const std::string& resourceName, PlistValue& out);

    Type m_type = Type::None;
    std::string m_text;
    std::map<std::string, PlistValue> m_dict;
    std::vector<std::string> m_keys;
    std::vector<PlistValue> m_array;
};

// "{x,y}" and "{{x,y},{w,h}}" as sheets write them; false when malformed.
bool parsePlistPoint(const std::string& text, float& x, float& y);
bool parsePlistRect(const std::string& text, float& x, float& y, float& w, float& h);

} // namespace engine
