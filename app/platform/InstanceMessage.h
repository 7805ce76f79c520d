#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// One message of the instance protocol: a flat JSON object on one line, whose members are
// strings, whole numbers, true or false, or arrays of strings. Strings carry bytes: a file name
// that is not UTF-8 passes through unchanged, and control characters travel escaped, so a
// message never spans two lines.
class InstanceMessage {
public:
    using Strings = std::vector<std::string>;
    using Value = std::variant<std::string, int64_t, bool, Strings>;

    // Replaces a member of the same name.
    InstanceMessage& Set(const std::string& name, Value value);
    InstanceMessage& Set(const std::string& name, const char* text) {
        return Set(name, Value(std::string(text)));
    }
    InstanceMessage& Set(const std::string& name, bool flag) { return Set(name, Value(flag)); }
    InstanceMessage& Set(const std::string& name, int number) {
        return Set(name, Value(static_cast<int64_t>(number)));
    }
    InstanceMessage& Set(const std::string& name, int64_t number) {
        return Set(name, Value(number));
    }

    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // The member when it is there with that type, else nothing.
    const std::string* Text(std::string_view name) const;
    std::optional<int64_t> Number(std::string_view name) const;
    std::optional<bool> Flag(std::string_view name) const;
    const Strings* List(std::string_view name) const;

    // The object on one line, '\n' included.
    std::string Line() const;
    // A line without its '\n'; nothing, with problem saying why, for anything but a flat object
    // of the value kinds above (nested values, null, fractions, trailing bytes, bad escapes).
    static std::optional<InstanceMessage> Parse(std::string_view line,
                                                std::string* problem = nullptr);

private:
    const Value* Find(std::string_view name) const;

    std::vector<std::pair<std::string, Value>> members_;
};
