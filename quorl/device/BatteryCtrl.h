#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "quorl/core/MControlFont.h"
#include "quorl/render/Image.h"

namespace Quorl {

// The title bar's battery gauge: the background (the skin image), up to four segments sliced
// from the level image, a red block when low, and the charge mark while charging (state 1).
// SetBatteryInfo may be called from any thread: it stores the values and has the window
// repaint the gauge on its UI thread; the same values repaint nothing.
class BatteryCtrl : public MControlFont {
public:
    void DescribeAccessible(AccessibleInfo& info) override;
    static constexpr int kCharging = 1;
    static constexpr int kUnknown = 2;

    BatteryCtrl(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    void DrawControl(Canvas& target, CRect clip) override;
    void SetControlRect(CRect rect) override;

    // Both from the skin folder; false when either is missing.
    BOOL SetBatteryIcon(const wchar_t* levelFile, const wchar_t* chargeFile);
    // level is kept within 0…100. Returns whether anything changed.
    bool SetBatteryInfo(int level, int state);
    int GetLevel() const { return Unpack(m_info.load()).first; }
    int GetState() const { return Unpack(m_info.load()).second; }
    // The number of level segments drawn for a level (0 also when the red block is drawn).
    static int SegmentsFor(int level);
    CSize GetLevelImageSize() const { return m_levelSize; }
    CSize GetChargeImageSize() const { return m_chargeSize; }

private:
    static long long Pack(int level, int state) {
        return (static_cast<long long>(level) << 32) | static_cast<unsigned int>(state);
    }
    static std::pair<int, int> Unpack(long long v) {
        return {static_cast<int>(v >> 32), static_cast<int>(v & 0xFFFFFFFF)};
    }

    std::unique_ptr<Image> m_levelImage;
    std::unique_ptr<Image> m_chargeImage;
    CSize m_chargeSize;
    CSize m_levelSize;
    int m_redTop = 0;
    int m_redBottom = 0;
    // Level and state in one word, so a reader never sees one without the other.
    std::atomic<long long> m_info{Pack(100, 0)};
    // The rect as the other threads may read it.
    mutable std::mutex m_rectLock;
    CRect m_sharedRect;
    std::thread::id m_uiThread;
};

}  // namespace Quorl
