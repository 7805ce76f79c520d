/*
 * Models a virtual mouse's onboard memory: the active profile, the per-profile DPI levels, rates,
 * button bytes, macros and macro names, plus lighting and battery state. It stores all of this as
 * line-based "key=value" text. The constructor fills every profile with the factory button bytes,
 * and FactoryReset rebuilds the whole state but keeps the battery fields. Serialise writes a
 * header line and then every field. Deserialise checks that header, parses into a fresh copy and
 * assigns it at the end. Save writes "path.tmp" and then renames it over the path, so a failed
 * write leaves the previous file in place.
 */
#include "app/virtualmouse/MouseMemory.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Each byte becomes two lowercase hex digits, so {0x01, 0x0A} gives "010a". The 3-char buffer
// holds two digits and the terminator.
std::string Hex(const uint8_t* data, size_t size) {
    std::string out;
    char byte[3];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(byte, sizeof byte, "%02x", data[i]);
        out += byte;
    }
    return out;
}

// Rejects odd lengths and anything longer than maxSize bytes before touching out. Each pair must
// be consumed whole by strtol: "0g" stops after one character and fails.
bool Unhex(const std::string& text, std::vector<uint8_t>& out, size_t maxSize) {
    if (text.size() % 2 != 0 || text.size() / 2 > maxSize) {
        return false;
    }
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        char* end = nullptr;
        std::string pair = text.substr(i, 2);
        long v = std::strtol(pair.c_str(), &end, 16);
        if (end != pair.c_str() + 2) {
            return false;
        }
        out.push_back(static_cast<uint8_t>(v));
    }
    return true;
}

// Splits on commas and reads each piece with base 0, so "0x10" gives 16 and "010" gives 8.
// Unparsable pieces give 0, so "1,,2" gives {1, 0, 2}, and empty text gives an empty list.
std::vector<int> Numbers(const std::string& text) {
    std::vector<int> values;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        values.push_back(static_cast<int>(std::strtol(part.c_str(), nullptr, 0)));
    }
    return values;
}

// Writes the values comma-separated with no trailing comma, so {1, 2, 3} gives "1,2,3".
template <size_t N>
std::string Join(const std::array<int, N>& values) {
    std::string out;
    for (size_t i = 0; i < N; ++i) {
        out += (i ? "," : "") + std::to_string(values[i]);
    }
    return out;
}

}  // namespace

// Gives every profile the factory buttons and empty macros and names. All other fields keep their
// in-class values.
MouseMemory::MouseMemory() {
    for (int p = 0; p < kProfiles; ++p) {
        ResetButtons(p);
    }
}

// Bytes not listed are zero-filled, so case 0 yields 01 01 followed by eight zeros. Buttons
// without a case get ten zero bytes.
std::array<uint8_t, 10> MouseMemory::DefaultButton(int button) {
    // What the buttons leave the factory with, byte 0 the kind. The mouse keeps these bytes of
    // its own: it must not learn them from the program it judges.
    switch (button) {
        case 0:
            return {0x01, 0x01};  // mouse function, left button bit
        case 1:
            return {0x01, 0x04};  // mouse function, middle button bit
        case 2:
            return {0x01, 0x02};  // mouse function, right button bit
        case 3:
            return {0x01, 0x08};  // mouse function, back button bit
        case 4:
            return {0x01, 0x10};  // mouse function, forward button bit
        case 7:
            return {0x06, 0x01};  // group of five (the DPI levels), first entry
        case 13:
            return {0x01, 0x00, 0xFE};  // mouse function, vertical wheel -2
        case 14:
            return {0x01, 0x00, 0x02};  // mouse function, vertical wheel +2
        default:
            return {};  // nothing: the mouse's own default
    }
}

// Touches only buttons, macros and macro names. DPI, rate and lighting stay as they are.
void MouseMemory::ResetButtons(int profile) {
    for (int b = 0; b < kButtons; ++b) {
        profiles[profile].buttons[b] = DefaultButton(b);
        profiles[profile].macros[b].clear();
        profiles[profile].macro_names[b].clear();
    }
}

// Rebuilding through the default constructor resets every field. Battery level and charging state
// are saved around the rebuild, so they are the only fields that survive.
void MouseMemory::FactoryReset() {
    int keepBattery = battery;
    int keepCharging = charging;
    *this = MouseMemory();
    battery = keepBattery;
    charging = keepCharging;
}

// Button lines are always written with all 10 bytes. Macro and name lines are written only when
// non-empty, so a missing line reads back as empty. Names are written as hex, so no byte in a name
// can break the line format.
std::string MouseMemory::Serialise() const {
    std::ostringstream out;
    out << "talvane-virtual-mouse-state=1\n";
    out << "active_profile=" << active_profile << "\nwakeup_mode=" << wakeup_mode
        << "\nbattery=" << battery << "\ncharging=" << charging << "\nlight_mode=" << light_mode
        << "\nmacro_memory=" << macro_memory << "\n";
    for (int m = 0; m < kLightingModes; ++m) {
        out << "light." << m << "=" << lighting[m].brightness << "," << lighting[m].speed << ","
            << lighting[m].colour << "\n";
    }
    for (int p = 0; p < kProfiles; ++p) {
        const MouseProfile& pr = profiles[p];
        std::string key = "profile." + std::to_string(p) + ".";
        out << key << "dpi=" << Join(pr.dpi) << "\n"
            << key << "dpi_count=" << pr.dpi_count << "\n"
            << key << "level=" << Join(pr.level) << "\n"
            << key << "rate=" << Join(pr.rate) << "\n"
            << key << "sensor=" << pr.sensor << "\n"
            << key << "dpi_flag=" << pr.dpi_flag << "\n"
            << key << "debounce=" << pr.debounce << "\n";
        for (int b = 0; b < kButtons; ++b) {
            out << key << "button." << b << "=" << Hex(pr.buttons[b].data(), 10) << "\n";
            if (!pr.macros[b].empty()) {
                out << key << "macro." << b << "=" << Hex(pr.macros[b].data(), pr.macros[b].size())
                    << "\n";
            }
            if (!pr.macro_names[b].empty()) {
                const auto* name = reinterpret_cast<const uint8_t*>(pr.macro_names[b].data());
                out << key << "macro_name." << b << "=" << Hex(name, pr.macro_names[b].size())
                    << "\n";
            }
        }
    }
    return out.str();
}

// If the header is missing or different, the method returns false and leaves the object untouched.
// Buttons in the fresh copy are zeroed, so a profile without a button line reads back as zero
// bytes, not as the factory defaults. Lines without '=' and unknown keys are skipped, and a
// repeated key overwrites the earlier one.
bool MouseMemory::Deserialise(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != "talvane-virtual-mouse-state=1") {
        return false;
    }
    MouseMemory m;
    for (int p = 0; p < kProfiles; ++p) {
        for (int b = 0; b < kButtons; ++b) {
            m.profiles[p].buttons[b] = {};
        }
    }
    // Pins a value into [lo, hi]: battery=150 becomes 100, and active_profile=-1 becomes 0.
    auto clampInt = [](int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; };
    while (std::getline(in, line)) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            continue;
        }
        std::string key = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        // Both readings are made for every line. Each key then takes the one it needs, and a
        // non-numeric value reads as 0.
        int number = static_cast<int>(std::strtol(value.c_str(), nullptr, 0));
        std::vector<int> list = Numbers(value);
        if (key == "active_profile") {
            m.active_profile = clampInt(number, 0, kProfiles - 1);
        } else if (key == "wakeup_mode") {
            m.wakeup_mode = number;
        } else if (key == "battery") {
            m.battery = clampInt(number, 0, 100);
        } else if (key == "charging") {
            m.charging = number;
        } else if (key == "light_mode") {
            m.light_mode = clampInt(number, 0, kLightingModes - 1);
        } else if (key == "macro_memory") {
            m.macro_memory = number;
        } else if (key.rfind("light.", 0) == 0 && list.size() == 3) {
            int mode = std::atoi(key.c_str() + 6);
            if (mode >= 0 && mode < kLightingModes) {
                m.lighting[mode] = {list[0], list[1], static_cast<uint32_t>(list[2])};
            }
        } else if (key.rfind("profile.", 0) == 0) {
            // For "profile.2.dpi", atoi reads 2 from offset 8, the next dot is at 9, and the field
            // is "dpi".
            int p = std::atoi(key.c_str() + 8);
            size_t dot = key.find('.', 8);
            if (p < 0 || p >= kProfiles || dot == std::string::npos) {
                continue;
            }
            MouseProfile& pr = m.profiles[p];
            std::string field = key.substr(dot + 1);
            // DPI needs exactly 5 values and level and rate exactly 3. With any other count the
            // line is ignored and the default stays.
            if (field == "dpi" && list.size() == 5) {
                std::copy(list.begin(), list.end(), pr.dpi.begin());
            } else if (field == "dpi_count") {
                pr.dpi_count = clampInt(number, 1, 5);
            } else if (field == "level" && list.size() == 3) {
                std::copy(list.begin(), list.end(), pr.level.begin());
            } else if (field == "rate" && list.size() == 3) {
                std::copy(list.begin(), list.end(), pr.rate.begin());
            } else if (field == "sensor") {
                pr.sensor = number;
            } else if (field == "dpi_flag") {
                pr.dpi_flag = number;
            } else if (field == "debounce") {
                pr.debounce = number;
            } else {
                // For the field "button.3", at is 6, b is 3 and what is "button". A field without
                // a dot gives b = -1 and is skipped.
                size_t at = field.find('.');
                int b = at == std::string::npos ? -1 : std::atoi(field.c_str() + at + 1);
                if (b < 0 || b >= kButtons) {
                    continue;
                }
                std::string what = field.substr(0, at);
                std::vector<uint8_t> bytes;
                // A button must decode to exactly 10 bytes. Macros may take up to 4096 bytes and
                // names up to 61.
                if (what == "button" && Unhex(value, bytes, 10) && bytes.size() == 10) {
                    std::copy(bytes.begin(), bytes.end(), pr.buttons[b].begin());
                } else if (what == "macro" && Unhex(value, bytes, 4096)) {
                    pr.macros[b] = bytes;
                } else if (what == "macro_name" && Unhex(value, bytes, 61)) {
                    pr.macro_names[b].assign(bytes.begin(), bytes.end());
                }
            }
        }
    }
    *this = m;
    return true;
}

// Reads the whole file as bytes. If the file cannot be opened, the method returns false and leaves
// the memory unchanged.
bool MouseMemory::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Deserialise(text.str());
}

// The inner scope closes the temporary file before the rename. A stream failure returns false and
// leaves the old file as it was. On POSIX, rename replaces an existing target in a single step.
bool MouseMemory::Save(const std::string& path) const {
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << Serialise();
        out.flush();
        if (!out) {
            return false;
        }
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}
