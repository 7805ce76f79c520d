/*
 * Reads ICO files held in memory. Entries checks the header and directory and returns pointers to
 * the directory entries. IconPictureSizes reports their sides, and LoadIconPicture picks one of
 * them. The chosen entry's data is decoded directly when it is a PNG; otherwise it is wrapped in a
 * one-entry icon file, because the decoder reads only whole icon files. When the decoded size
 * differs from the size asked for, the picture is scaled onto a new bitmap.
 */
#include "quorl/render/IconFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "quorl/render/Canvas.h"
#include "quorl/render/Image.h"

namespace Quorl {

namespace {

// Little-endian reads; in Read32 the top byte is widened first, so the shift by 24 happens in
// unsigned arithmetic.
std::uint32_t Read16(const std::uint8_t* p) {
    return p[0] | (p[1] << 8);
}

std::uint32_t Read32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Writes the low 16 bits before the high ones, keeping little-endian order.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The header holds three 16-bit fields: reserved, type and count. Each directory entry holds its
// data size at byte 8 and its data offset at byte 12.
constexpr std::size_t kHeader = 6;
constexpr std::size_t kEntry = 16;

// The directory's entries; empty when the data is no icon file or an entry lies outside it.
std::vector<const std::uint8_t*> Entries(const std::uint8_t* data, std::size_t size) {
    // Reserved must be 0 and type 1, so a type of 2, a cursor file, is refused.
    if (!data || size < kHeader || Read16(data) != 0 || Read16(data + 2) != 1) {
        return {};
    }
    const std::size_t count = Read16(data + 4);
    if (count == 0 || size < kHeader + count * kEntry) {
        return {};
    }
    std::vector<const std::uint8_t*> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = data + kHeader + i * kEntry;
        const std::uint64_t bytes = Read32(e + 8);
        const std::uint64_t offset = Read32(e + 12);
        // The sum is taken in 64 bits, so an offset near 2^32 plus the size still exceeds size
        // instead of wrapping around.
        if (bytes == 0 || offset + bytes > size) {
            return {};
        }
        entries.push_back(e);
    }
    return entries;
}

int SideOf(const std::uint8_t* entry) {
    // A width byte of 0 stands for 256 pixels.
    return entry[0] == 0 ? 256 : entry[0];
}

}  // namespace

std::vector<int> IconPictureSizes(const std::uint8_t* data, std::size_t size) {
    std::vector<int> sides;
    for (const std::uint8_t* e : Entries(data, size)) {
        sides.push_back(SideOf(e));
    }
    std::sort(sides.begin(), sides.end());
    sides.erase(std::unique(sides.begin(), sides.end()), sides.end());
    return sides;
}

std::unique_ptr<Bitmap> LoadIconPicture(const std::uint8_t* data, std::size_t size, int pixels) {
    const std::vector<const std::uint8_t*> entries = Entries(data, size);
    if (entries.empty() || pixels <= 0) {
        return nullptr;
    }
    // The entry to use: the smallest at least `pixels` wide, else the widest.
    const std::uint8_t* chosen = nullptr;
    int chosenSide = 0;
    for (const std::uint8_t* e : entries) {
        const int side = SideOf(e);
        // With sides 48, 16, 24 and pixels 20: 48 is taken first, and 16 is not better because 48
        // already reaches 20. Then 24 replaces 48 as a smaller side that still reaches 20. With
        // pixels 64, no side reaches it, and the widest, 48, stays.
        const bool better = !chosen ||
                            (side >= pixels && (chosenSide < pixels || side < chosenSide)) ||
                            (side < pixels && chosenSide < pixels && side > chosenSide);
        if (better) {
            chosen = e;
            chosenSide = side;
        }
    }
    const std::uint8_t* payload = data + Read32(chosen + 12);
    const std::size_t bytes = Read32(chosen + 8);
    // The decoder reads whole icon files: the one entry becomes a file of its own, unless it
    // is a PNG, which decodes as it stands.
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::unique_ptr<Image> image;
    if (bytes >= sizeof kPng && std::memcmp(payload, kPng, sizeof kPng) == 0) {
        image = Image::FromMemory(payload, bytes);
    } else {
        std::vector<std::uint8_t> single;
        single.reserve(kHeader + kEntry + bytes);
        Put16(single, 0);
        Put16(single, 1);
        Put16(single, 1);
        // The first 12 bytes keep the entry's size, colour count, planes, bit depth and byte
        // count; only the offset changes, to 22, right after the new header and entry.
        single.insert(single.end(), chosen, chosen + 12);
        Put32(single, kHeader + kEntry);
        single.insert(single.end(), payload, payload + bytes);
        image = Image::FromMemory(single.data(), single.size());
    }
    if (!image) {
        return nullptr;
    }
    const Bitmap& picture = image->GetBitmap();
    // An exact size comes back as a copy of the decoded bitmap.
    if (picture.Width() == pixels && picture.Height() == pixels) {
        return std::make_unique<Bitmap>(picture);
    }
    auto scaled = std::make_unique<Bitmap>(pixels, pixels);
    {
        Canvas canvas(*scaled);
        canvas.DrawImage(picture, CRect(0, 0, pixels, pixels));
    }
    return scaled;
}

}  // namespace Quorl
