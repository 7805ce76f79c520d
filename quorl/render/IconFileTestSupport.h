/*
 * Builds an icon file in memory for tests. Each entry is an uncompressed 32-bit bitmap of one
 * colour. The directory is written only after all entries are built, so each entry's offset is the
 * header and directory size plus the sizes of the entries before it.
 */
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace Quorl {

// An icon file of 32-bit DIB entries, one solid colour (0xAARRGGBB) per side, as the skin
// build writes them.
inline std::vector<std::uint8_t> MakeIconFile(
    const std::vector<std::pair<int, std::uint32_t>>& entries) {
    auto put = [](std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    std::vector<std::vector<std::uint8_t>> blobs;
    for (auto [side, colour] : entries) {
        std::vector<std::uint8_t> b;
        // A 40-byte bitmap info header; its height is doubled because ICO entries count the colour
        // rows and mask rows together. Then come one plane, 32 bits per pixel and six zero fields.
        put(b, 40, 4);
        put(b, side, 4);
        put(b, side * 2, 4);
        put(b, 1, 2);
        put(b, 32, 2);
        for (int i = 0; i < 6; ++i) {
            put(b, 0, 4);
        }
        for (int i = 0; i < side * side; ++i) {
            put(b, colour, 4);  // B, G, R, A in the file
        }
        // Mask rows are padded to 32 bits: a side of 16 gives 4 bytes per row, 64 bytes in all.
        b.insert(b.end(), static_cast<size_t>(((side + 31) / 32) * 4 * side), 0);  // AND mask
        blobs.push_back(std::move(b));
    }
    std::vector<std::uint8_t> out;
    put(out, 0, 2);
    put(out, 1, 2);
    put(out, static_cast<std::uint32_t>(entries.size()), 2);
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const int side = entries[i].first;
        // A side of 256 is stored as 0, which the reader takes as 256.
        out.push_back(static_cast<std::uint8_t>(side % 256));
        out.push_back(static_cast<std::uint8_t>(side % 256));
        put(out, 0, 2);
        put(out, 1, 2);
        put(out, 32, 2);
        put(out, static_cast<std::uint32_t>(blobs[i].size()), 4);
        put(out, offset, 4);
        offset += static_cast<std::uint32_t>(blobs[i].size());
    }
    for (const auto& b : blobs) {
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

}  // namespace Quorl
