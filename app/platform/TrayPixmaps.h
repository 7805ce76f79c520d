#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One picture of a tray icon as StatusNotifierItem carries it: straight ARGB32, each pixel's
// bytes A, R, G, B (network order), rows top first.
struct TrayPixmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> argb;
};

// Every size of an icon file, smallest first; empty when the file cannot be read or decoded.
std::vector<TrayPixmap> LoadTrayPixmaps(const std::string& iconPath);
