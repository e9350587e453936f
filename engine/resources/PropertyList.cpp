/*
 * Reads an XML property list into a tree of PlistValue and parses the brace-delimited point and
 * rectangle strings used in sheets. load fetches the bytes, parse builds the XML document and
 * fromNode copies it recursively, so the result does not depend on the pugixml document. Scalars
 * are stored as text and converted when asked for, with a caller's fallback where no number can be
 * read.
 */
#include "engine/resources/PropertyList.h"

#include <pugixml.hpp>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Lookups return references, so a missing key needs an object that outlives the call. It is a None
// value with an empty dictionary, which lets chained lookups run on through missing keys.
const PlistValue& noneValue() {
    static const PlistValue none;
    return none;
}

// Fills out from one element and its children. An unknown element stays None and still returns
// true; false means nesting past the limit, and parse then discards the whole tree.
bool fromNode(const pugi::xml_node& n, PlistValue& out, int depth) {
    if (depth > 64) return false;  // nesting this deep is not a sheet
    std::string name = n.name();
    out = PlistValue();
    if (name == "dict") {
        out.m_type = PlistValue::Type::Dict;
        for (pugi::xml_node k = n.first_child(); k; k = k.next_sibling()) {
            if (std::strcmp(k.name(), "key") != 0) continue;
            pugi::xml_node v = k.next_sibling();
            while (v && v.type() != pugi::node_element) v = v.next_sibling();
            if (!v) break;
            // One look-up a key: a sheet's frame list has a key for every frame.
            auto slot = out.m_dict.try_emplace(k.child_value());
            // A repeated key keeps its first position in m_keys while the later value replaces the
            // earlier one, so m_keys holds no duplicates.
            if (slot.second) out.m_keys.push_back(slot.first->first);
            if (!fromNode(v, slot.first->second, depth + 1)) return false;
            // Moves past the value just consumed, so the search for the next key starts after it.
            k = v;
        }
    } else if (name == "array") {
        out.m_type = PlistValue::Type::Array;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            PlistValue child;
            if (!fromNode(c, child, depth + 1)) return false;
            out.m_array.push_back(std::move(child));
        }
    } else if (name == "string" || name == "data" || name == "date") {
        out.m_type = PlistValue::Type::String;
        out.m_text = n.child_value();
    } else if (name == "integer") {
        out.m_type = PlistValue::Type::Integer;
        out.m_text = n.child_value();
    } else if (name == "real") {
        out.m_type = PlistValue::Type::Real;
        out.m_text = n.child_value();
    } else if (name == "true" || name == "false") {
        out.m_type = PlistValue::Type::Bool;
        out.m_text = name;
    }
    return true;
}

} // namespace

const PlistValue& PlistValue::operator[](const std::string& key) const {
    auto it = m_dict.find(key);
    return it == m_dict.end() ? noneValue() : it->second;
}

float PlistValue::asFloat(float fallback) const {
    if (m_type == Type::Bool) return m_text == "true" ? 1.f : 0.f;
    if (m_text.empty()) return fallback;
    char* end = nullptr;
    float v = std::strtof(m_text.c_str(), &end);
    // An end still at the start means there was no number. Trailing text is ignored: "12px" reads
    // as 12.
    return end == m_text.c_str() ? fallback : v;
}

int PlistValue::asInt(int fallback) const {
    if (m_type == Type::Bool) return m_text == "true" ? 1 : 0;
    if (m_text.empty()) return fallback;
    char* end = nullptr;
    // Read as a double so that a real works too: 3.7 gives 3, cut towards zero.
    double v = std::strtod(m_text.c_str(), &end);
    return end == m_text.c_str() ? fallback : int(v);
}

bool PlistValue::asBool(bool fallback) const {
    if (m_type == Type::Bool) return m_text == "true";
    if (m_type == Type::None) return fallback;
    return asInt(fallback ? 1 : 0) != 0;
}

bool PlistValue::parse(const char* data, size_t size, PlistValue& out, std::string& error) {
    out = PlistValue();
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(data, size);
    if (!r) {
        error = r.description();
        return false;
    }
    pugi::xml_node root = doc.child("plist");
    // A document without a plist wrapper is accepted, with its first element taken as the value.
    pugi::xml_node top = root ? root.first_child() : doc.first_child();
    while (top && top.type() != pugi::node_element) top = top.next_sibling();
    if (!top || !fromNode(top, out, 0) || out.type() == Type::None) {
        error = "no property list inside";
        out = PlistValue();
        return false;
    }
    return true;
}

bool PlistValue::load(const std::string& resourceName, PlistValue& out) {
    std::vector<unsigned char> bytes;
    if (!FileUtils::getInstance()->getFileData(resourceName, bytes)) {
        logf(LogLevel::Warn, "plist %s: not found", resourceName.c_str());
        return false;
    }
    std::string error;
    if (!parse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), out, error)) {
        logf(LogLevel::Warn, "plist %s: %s", resourceName.c_str(), error.c_str());
        return false;
    }
    return true;
}

namespace {

// A sheet registers every frame's rectangle on the frame that loads it: read by hand, as a
// scanf pattern " { %f , %f }" would read them (spaces anywhere between, nothing checked past
// the last number), without the cost of a scanf call for each.
struct BraceReader {
    const char* p;
    const char* end;
    void space() {
        while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
    }
    bool literal(char c) {
        space();
        if (p == end || *p != c) return false;
        ++p;
        return true;
    }
    // from_chars takes no leading plus, so it is stepped over here, and "+-5" is refused because
    // the remaining "-5" would otherwise parse. p moves past the number only on success.
    bool number(float& v) {
        space();
        const char* at = p;
        if (at < end && *at == '+') {
            ++at;
            if (at < end && *at == '-') return false;
        }
        auto r = std::from_chars(at, end, v);
        if (r.ec != std::errc()) return false;
        p = r.ptr;
        return true;
    }
};

} // namespace

// Parses into locals first, so x and y keep their values when the text is malformed. "{ 3, 4.5 }"
// gives 3 and 4.5.
bool parsePlistPoint(const std::string& text, float& x, float& y) {
    BraceReader r{text.data(), text.data() + text.size()};
    float a = 0, b = 0;
    if (!r.literal('{') || !r.number(a) || !r.literal(',') || !r.number(b)) return false;
    x = a;
    y = b;
    return true;
}

// "{{2,3},{40,50}}" gives x 2, y 3, w 40, h 50. The checks run left to right and move the reader
// on, so their order is the grammar.
bool parsePlistRect(const std::string& text, float& x, float& y, float& w, float& h) {
    BraceReader r{text.data(), text.data() + text.size()};
    float v[4] = {0, 0, 0, 0};
    if (!r.literal('{') || !r.literal('{') || !r.number(v[0]) || !r.literal(',') || !r.number(v[1]) ||
        !r.literal('}') || !r.literal(',') || !r.literal('{') || !r.number(v[2]) || !r.literal(',') ||
        !r.number(v[3]))
        return false;
    x = v[0];
    y = v[1];
    w = v[2];
    h = v[3];
    return true;
}

} // namespace engine
