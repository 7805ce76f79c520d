#include "quorl/render/Image.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "quorl/render/GifFrames.h"
#include "quorl/render/Manager.h"

namespace Quorl {

namespace {

// The largest encoded image accepted; skins are a few hundred kilobytes at most.
constexpr std::size_t kMaxEncodedBytes = 64u << 20;

Bitmap PixbufToBitmap(GdkPixbuf* pixbuf) {
    const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
    Bitmap bitmap(w, h);
    std::uint32_t* out = bitmap.Bits();
    if (!out || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8) {
        return Bitmap();
    }
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const int inStride = gdk_pixbuf_get_rowstride(pixbuf), outPitch = bitmap.Stride() / 4;
    const guchar* in = gdk_pixbuf_read_pixels(pixbuf);
    for (int y = 0; y < h; ++y) {
        const guchar* p = in + static_cast<size_t>(y) * inStride;
        std::uint32_t* q = out + static_cast<size_t>(y) * outPitch;
        for (int x = 0; x < w; ++x, p += channels) {
            const std::uint32_t a = alpha ? p[3] : 255;
            auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            q[x] = (a << 24) | (mul(p[0]) << 16) | (mul(p[1]) << 8) | mul(p[2]);
        }
    }
    bitmap.MarkDirty();
    return bitmap;
}

}  // namespace

namespace {

std::atomic<int> g_fileReads{0};

std::optional<std::vector<char>> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    ++g_fileReads;
    std::vector<char> bytes;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
        if (bytes.size() > kMaxEncodedBytes) {
            return std::nullopt;
        }
    }
    return bytes;
}

std::atomic<int> g_fileDecodes{0};

}  // namespace

namespace {

// What tells a file's contents apart without opening it.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};

    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// A file last changed this long before it was looked at has a stamp that any later change
// alters, whatever the file system's time resolution (two seconds at the coarsest).
constexpr time_t kSettledSeconds = 2;

bool SettledBefore(const FileStamp& stamp, const timespec& lookedAt) {
    return stamp.changed.tv_sec + kSettledSeconds < lookedAt.tv_sec;
}

}  // namespace

std::shared_ptr<const Image::Frames> Image::DecodeFileOnce(const CString& path) {
    struct Entry {
        FileStamp stamp;
        // The stamp alone tells a later change: the file is not opened again while it holds.
        bool settled = false;
        size_t size = 0;
        size_t hash = 0;
        std::shared_ptr<const Frames> frames;
    };
    static std::mutex lock;
    static std::map<std::string, Entry> decoded;

    const std::string file = path.ToUtf8();
    // Only the skin's pictures are kept: a picture dropped on a window is not asked for again.
    const CString skins = Manager::GetSkinFolder();
    if (skins.IsEmpty() || path.Find(skins) != 0) {
        std::optional<std::vector<char>> bytes = ReadWhole(file);
        if (!bytes || bytes->empty()) {
            return nullptr;
        }
        ++g_fileDecodes;
        return Decode(bytes->data(), bytes->size());
    }
    // The time first, then the stamp: a change after this moment is stamped at it or later.
    timespec lookedAt{};
    clock_gettime(CLOCK_REALTIME_COARSE, &lookedAt);
    const std::optional<FileStamp> stamp = StampOf(file);
    if (!stamp) {
        return nullptr;
    }
    {
        std::lock_guard guard(lock);
        auto hit = decoded.find(file);
        if (hit != decoded.end() && hit->second.settled && hit->second.stamp == *stamp) {
            return hit->second.frames;
        }
    }
    // A file changed just now is read: the bytes tell a file rewritten in place apart where a
    // time stamp of coarse resolution would not.
    std::optional<std::vector<char>> bytes = ReadWhole(file);
    if (!bytes || bytes->empty()) {
        return nullptr;
    }
    const size_t hash =
        std::hash<std::string_view>{}(std::string_view(bytes->data(), bytes->size()));
    const bool settled = SettledBefore(*stamp, lookedAt);
    // Decoded under the lock, so that a file asked for by two threads at once is decoded once.
    std::lock_guard guard(lock);
    auto hit = decoded.find(file);
    if (hit != decoded.end() && hit->second.size == bytes->size() && hit->second.hash == hash) {
        hit->second.stamp = *stamp;
        hit->second.settled = settled;
        return hit->second.frames;
    }
    std::shared_ptr<const Frames> frames = Decode(bytes->data(), bytes->size());
    ++g_fileDecodes;
    if (!frames) {
        decoded.erase(file);
        return nullptr;
    }
    decoded[file] = Entry{*stamp, settled, bytes->size(), hash, frames};
    return frames;
}

int Image::FileDecodeCount() {
    return g_fileDecodes;
}

int Image::FileReadCount() {
    return g_fileReads;
}

std::unique_ptr<Image> Image::FromFile(const CString& path) {
    if (path.IsEmpty()) {
        return nullptr;
    }
    std::shared_ptr<const Frames> frames = DecodeFileOnce(path);
    return frames ? std::unique_ptr<Image>(new Image(std::move(frames))) : nullptr;
}

std::unique_ptr<Image> Image::FromMemory(const void* data, std::size_t size) {
    std::shared_ptr<const Frames> frames = Decode(data, size);
    return frames ? std::unique_ptr<Image>(new Image(std::move(frames))) : nullptr;
}

std::shared_ptr<const Image::Frames> Image::Decode(const void* data, std::size_t size) {
    if (!data || size == 0 || size > kMaxEncodedBytes) {
        return nullptr;
    }
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    const bool written =
        gdk_pixbuf_loader_write(loader, static_cast<const guchar*>(data), size, nullptr);
    // Closing reports truncated data as an error; such images are refused.
    const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
    GdkPixbufAnimation* animation = gdk_pixbuf_loader_get_animation(loader);
    std::shared_ptr<Frames> image;
    if (written && closed && animation) {
        image = std::make_shared<Frames>();
        if (gdk_pixbuf_animation_is_static_image(animation)) {
            GdkPixbuf* still = gdk_pixbuf_animation_get_static_image(animation);
            if (still) {
                image->bitmaps.push_back(PixbufToBitmap(still));
                image->delays.push_back(0);
            }
        } else {
            // Walk the animation once, frame by frame, at the delays its blocks give.
            std::vector<int> delays =
                ReadGifFrameDelays(static_cast<const std::uint8_t*>(data), size);
            if (delays.empty()) {
                delays.push_back(0);
            }
            G_GNUC_BEGIN_IGNORE_DEPRECATIONS
            GTimeVal t{0, 0};
            GdkPixbufAnimationIter* it = gdk_pixbuf_animation_get_iter(animation, &t);
            for (size_t i = 0; i < delays.size() && it; ++i) {
                GdkPixbuf* frame = gdk_pixbuf_animation_iter_get_pixbuf(it);
                if (!frame) {
                    break;
                }
                image->bitmaps.push_back(PixbufToBitmap(frame));
                image->delays.push_back(delays[i]);
                // The decoder shows frames without a delay for a short minimum time.
                const int shown = std::max(gdk_pixbuf_animation_iter_get_delay_time(it), 1);
                g_time_val_add(&t, static_cast<glong>(shown) * 1000);
                gdk_pixbuf_animation_iter_advance(it, &t);
            }
            if (it) {
                g_object_unref(it);
            }
            G_GNUC_END_IGNORE_DEPRECATIONS
        }
        const bool usable =
            !image->bitmaps.empty() && std::all_of(image->bitmaps.begin(), image->bitmaps.end(),
                                                   [&](const Bitmap& b) { return b.IsValid(); });
        if (!usable) {
            image.reset();
        }
    }
    g_object_unref(loader);
    return image;
}

std::unique_ptr<Image> Image::FromBitmap(const Bitmap& bitmap) {
    if (!bitmap.IsValid()) {
        return nullptr;
    }
    auto frames = std::make_shared<Frames>();
    frames->bitmaps.push_back(bitmap);
    frames->delays.push_back(0);
    return std::unique_ptr<Image>(new Image(std::move(frames)));
}

int Image::GetFrameDelay(int frame) const {
    return (frame >= 0 && frame < GetFrameCount()) ? m_frames->delays[static_cast<size_t>(frame)]
                                                   : 0;
}

bool Image::SelectActiveFrame(int frame) {
    if (frame < 0 || frame >= GetFrameCount()) {
        return false;
    }
    m_active = frame;
    return true;
}

const Bitmap& Image::GetFrame(int frame) const {
    return m_frames->bitmaps[static_cast<size_t>(std::clamp(frame, 0, GetFrameCount() - 1))];
}

}  // namespace Quorl
