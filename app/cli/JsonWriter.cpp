/*
 * Builds JSON text from a tree of JsonValue nodes. A node holds null, a bool, a 64-bit integer, a
 * UTF-8 string, an ordered list of name/value pairs, or an array. Set and Append grow objects and
 * arrays in place and return the node, so calls can be chained. Dump walks the tree recursively
 * and passes every string and key through JsonQuote, which also escapes DEL and the C1 controls so
 * that they never reach a terminal as raw bytes.
 */
#include "app/cli/JsonWriter.h"

#include <cstdio>

#include "quorl/core/Utf8.h"

// The wide text is turned into UTF-8 once, here, so Dump and JsonQuote only ever handle bytes.
JsonValue::JsonValue(const std::wstring& s) : value_(Quorl::WideToUtf8(s)) {}

// On a node that does not hold an object, Set does nothing. Names are not checked for duplicates:
// a name set twice is written twice, in the order it was set.
JsonValue& JsonValue::Set(std::string name, JsonValue value) {
    if (auto* object = std::get_if<Object>(&value_)) {
        object->emplace_back(std::move(name), std::move(value));
    }
    return *this;
}

// Like Set, Append does nothing unless the node holds an array.
JsonValue& JsonValue::Append(JsonValue value) {
    if (auto* array = std::get_if<Array>(&value_)) {
        array->push_back(std::move(value));
    }
    return *this;
}

std::string JsonQuote(const std::string& utf8) {
    std::string out = "\"";
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // DEL and the C1 controls are valid JSON as they are, but a terminal acts on them.
        if (c == 0x7F ||
            (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
             static_cast<unsigned char>(utf8[i + 1]) <= 0x9F)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x",
                          c == 0x7F ? 0x7F : static_cast<unsigned char>(utf8[++i]));
            out += escaped;
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string JsonValue::Dump() const {
    struct Visitor {
        std::string operator()(std::nullptr_t) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int64_t n) const { return std::to_string(n); }
        std::string operator()(const std::string& s) const { return JsonQuote(s); }
        std::string operator()(const Object& o) const {
            std::string out = "{";
            for (size_t i = 0; i < o.size(); ++i) {
                // A comma goes before every member except the first. Keys are quoted the same way
                // as string values.
                out += (i ? "," : "") + JsonQuote(o[i].first) + ":" + o[i].second.Dump();
            }
            return out + "}";
        }
        std::string operator()(const Array& a) const {
            std::string out = "[";
            for (size_t i = 0; i < a.size(); ++i) {
                out += (i ? "," : "") + a[i].Dump();
            }
            return out + "]";
        }
    };
    return std::visit(Visitor{}, value_);
}
