#pragma once

#include <functional>
#include <string>

// What the tray says about the mouse: the gauge's picture, the tip and the menu's line.
// Platform-free; the window shows it through its TrayIcon.
struct TrayState {
    std::wstring model;    // "Talvane Veyra"
    int connectionTextId;  // the connection plate's text id (50 … 55)
    int level = -1;        // 0 … 100; below 0 not reported yet
    bool charging = false;
    std::wstring profile;  // the current profile's name, shown with a mouse reached
};

struct TrayDescription {
    // A picture of the skin's tray folder, without extension: "talvane" while no mouse is
    // reached, else "battery-060" or "battery-060-charging" (the level to the nearest ten).
    std::string picture;
    std::wstring tip;         // "Talvane Veyra — Wireless — 64 %, charging — Profile 2"
    std::wstring statusLine;  // "Wireless — 64 %, charging"
};

// Whether the mouse answers and reports its battery in the connection state with this text id.
bool MouseReached(int connectionTextId);

// text looks up a language text by id.
TrayDescription DescribeTray(const TrayState& state, const std::function<std::wstring(int)>& text);
