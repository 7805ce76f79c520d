/*
 * Turns an icon file into the pictures a StatusNotifierItem carries. The whole file is read into
 * memory, the icon decoder lists the sizes it holds, and each size is decoded and unpacked pixel
 * by pixel. A size that fails to decode is skipped, so the result can hold fewer pictures than
 * sizes listed.
 */
#include "app/platform/TrayPixmaps.h"

#include <fstream>
#include <iterator>

#include "quorl/render/IconFile.h"

std::vector<TrayPixmap> LoadTrayPixmaps(const std::string& iconPath) {
    std::ifstream in(iconPath, std::ios::binary);
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    std::vector<TrayPixmap> pixmaps;
    for (int side : Quorl::IconPictureSizes(data.data(), data.size())) {
        const auto picture = Quorl::LoadIconPicture(data.data(), data.size(), side);
        if (!picture) {
            continue;
        }
        TrayPixmap pixmap{picture->Width(), picture->Height(), {}};
        pixmap.argb.reserve(static_cast<std::size_t>(pixmap.width) * pixmap.height * 4);
        for (int y = 0; y < pixmap.height; ++y) {
            for (int x = 0; x < pixmap.width; ++x) {
                const Quorl::ARGB pixel = picture->GetPixel(x, y);
                // Shifts of 24, 16, 8 and 0 take the bytes high first: a pixel 0x80FF2000 gives
                // 0x80, 0xFF, 0x20, 0x00, that is alpha, red, green, blue.
                for (int shift = 24; shift >= 0; shift -= 8) {
                    pixmap.argb.push_back(static_cast<std::uint8_t>(pixel >> shift));
                }
            }
        }
        pixmaps.push_back(std::move(pixmap));
    }
    return pixmaps;
}
