#pragma once

#include <atomic>

#include "quorl/core/MControlFont.h"

namespace Quorl {

// A progress bar from 0 to its maximum (100): the background image over the whole control and
// the foreground image's left part up to the progress, or two fills without images; optionally
// the percentage as text. Running, it advances by 1 every third animation tick and wraps to 0
// at the maximum.
class MProgress : public MControlFont {
public:
    static constexpr int kTicksPerStep = 3;

    MProgress(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    void DrawControl(Canvas& target, CRect clip) override;
    void DescribeAccessible(AccessibleInfo& info) override;
    BOOL OnControlTimer() override;

    // Cut to 0 … maximum; ignored while disabled. Returns the progress kept.
    int SetProgress(int progress);
    int GetProgress() const { return m_progress; }
    int GetMaxProgress() const { return m_max; }
    // Starts or stops the advance from the given progress; the bar joins the animation list.
    void SetRun(BOOL run, int progress);
    BOOL IsRunning() const { return m_running; }
    // 0 (and the image kept) when the file or resource cannot be loaded or there is no manager.
    BOOL SetBackGroundImage(const wchar_t* file);
    BOOL SetBackGroundImage(UINT resourceId, CString type);
    BOOL SetForeGroundImage(const wchar_t* file);
    BOOL SetForeGroundImage(UINT resourceId, CString type);
    void EnableShowText(BOOL show);

private:
    BOOL TakeLayer(ImgResInfo* info, std::atomic<ImgResInfo*>& slot);

    std::atomic<int> m_progress{0};
    int m_max = 100;
    std::atomic<BOOL> m_running{0};
    std::atomic<int> m_ticks{0};
    BOOL m_showText = 0;
    std::atomic<ImgResInfo*> m_background{nullptr};
    std::atomic<ImgResInfo*> m_foreground{nullptr};
};

}  // namespace Quorl
