#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "quorl/core/CString.h"
#include "quorl/render/Bitmap.h"

namespace Quorl {

// A decoded picture (PNG, JPEG, GIF with its frames, ICO, BMP). The active frame is what gets
// drawn; still pictures have one frame. The frames are never changed once decoded, so pictures
// of one file share them: a file of the skin folder is decoded once in the process (again only
// when it changes on disk), however many controls and windows show it.
class Image {
public:
    // Null when the data is missing, truncated, corrupt or has no pixels.
    static std::unique_ptr<Image> FromFile(const CString& path);
    static std::unique_ptr<Image> FromMemory(const void* data, std::size_t size);
    static std::unique_ptr<Image> FromBitmap(const Bitmap& bitmap);

    int Width() const { return m_frames->bitmaps.front().Width(); }
    int Height() const { return m_frames->bitmaps.front().Height(); }
    CSize Size() const { return {Width(), Height()}; }

    int GetFrameCount() const { return static_cast<int>(m_frames->bitmaps.size()); }
    // Milliseconds the frame is shown; 0 for still pictures.
    int GetFrameDelay(int frame) const;
    // False (and no change) for a frame out of range.
    bool SelectActiveFrame(int frame);
    int GetActiveFrame() const { return m_active; }

    const Bitmap& GetBitmap() const { return m_frames->bitmaps[static_cast<size_t>(m_active)]; }
    const Bitmap& GetFrame(int frame) const;

    // Files decoded so far in this process (FromFile's decodes, not its shared answers).
    static int FileDecodeCount();
    // Files opened for their bytes so far; a skin picture unchanged for a while is not opened
    // again, its file's stamp tells it has not changed.
    static int FileReadCount();

private:
    struct Frames {
        std::vector<Bitmap> bitmaps;
        std::vector<int> delays;
    };
    explicit Image(std::shared_ptr<const Frames> frames) : m_frames(std::move(frames)) {}
    static std::shared_ptr<const Frames> Decode(const void* data, std::size_t size);
    // The process-wide cache of decoded files, by path, checked against the file's bytes.
    static std::shared_ptr<const Frames> DecodeFileOnce(const CString& path);

    std::shared_ptr<const Frames> m_frames;
    int m_active = 0;
};

}  // namespace Quorl
