/*
 * Per-window hub that owns a window's controls and turns its window messages into control calls.
 * OnWindowMessage wraps every message, counting nested dispatches so that controls removed
 * mid-dispatch wait in a graveyard until the outermost call returns. The hover, focus, caret owner
 * and capture pointers are cleared through ForgetControl whenever a control goes. Painting renders
 * background, areas, controls, focus mark, caret and message overlay into an off-screen bitmap,
 * and a layered window receives it whole. Control timers share the window's timer ids. Animation
 * ticks come from a timer thread and run on the UI thread through a posted message. Init must come
 * before use, and DestroyData undoes it.
 */
#include "quorl/paint/PaintManager.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "quorl/core/ChildList.h"
#include "quorl/core/ControlRegistry.h"
#include "quorl/core/MControl.h"
#include "quorl/core/MControlFont.h"
#include "quorl/paint/AccessibleTree.h"
#include "quorl/paint/FocusTraversal.h"
#include "quorl/paint/KeyPopups.h"
#include "quorl/paint/MAirBladder.h"
#include "quorl/paint/MShadow.h"
#include "quorl/paint/TooltipWnd.h"
#include "quorl/platform/KeyFlags.h"
#include "quorl/platform/Platform.h"
#include "quorl/platform/VirtualKeys.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/Image.h"
#include "quorl/render/Manager.h"

namespace Quorl {

namespace {

Platform& P() {
    return Platform::Current();
}

// The flags of the key message being handled on this thread (0 outside one).
thread_local LPARAM t_keyFlags = 0;

// The modifiers held at the key: those the message carries, else the keyboard's now.
HeldModifiers HeldAt(LPARAM flags) {
    if (CarriesModifiers(flags)) {
        return ModifiersOf(flags);
    }
    const Platform& p = P();
    return {p.IsKeyHeld(VK_SHIFT) != 0, p.IsKeyHeld(VK_CONTROL) != 0, p.IsKeyHeld(VK_MENU) != 0};
}

bool IsKeyDownMessage(UINT msg) {
    return msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
}

CPoint PointOf(LPARAM lParam) {
    // The signed extraction keeps negative coordinates, which a captured pointer outside the
    // client area produces.
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

bool Intersects(const CRect& a, const CRect& b) {
    CRect r;
    // The result is true only when IntersectRect reports a non-empty overlap.
    return r.IntersectRect(a, b);
}

bool IsManagerTimer(UINT id) {
    // These ids belong to the manager's own timers. NextTimerId skips them, so a control timer
    // never shares an id with them.
    return id == TIMER_CARET || id == TIMER_PROGRESS || id == TIMER_FADE || id == TIMER_IDLE;
}

}  // namespace

PaintManager::PaintManager() = default;

PaintManager::~PaintManager() {
    // The timer thread is stopped first, so no OnMTimer runs while the data is torn down. The
    // graveyard is emptied last, since no dispatch can follow.
    StopTimerThread();
    DestroyData();
    m_tooltip.reset();
    m_bubble.reset();
    m_shadow.reset();
    for (MControl* c : m_graveyard) {
        delete c;
    }
}

void PaintManager::Init(HWND hwnd, MWindow* owner) {
    // A null or dead handle leaves the manager uninitialised, so DestroyData and the drop handlers
    // stay inert.
    if (!hwnd || !P().IsWindow(hwnd)) {
        return;
    }
    m_hwnd = hwnd;
    m_owner = owner;
    // OnControlUpdate compares against this thread to tell UI-thread requests from those of other
    // threads.
    m_uiThread = std::this_thread::get_id();
    // A tick queued for an earlier window was dropped with it.
    m_tickPending = false;
    InitDragDrop();
    if (!m_accessible) {
        // The accessible tree is made once and reused if Init is called again for another window.
        m_accessible = std::make_unique<AccessibleTree>(*this);
    }
    P().SetAccessibleSource(hwnd, m_accessible.get());
    m_initialised = 1;
    m_scrollV = 102;
    m_scrollH = 101;
    // These fonts are registered for the window's lifetime; DestroyData removes them through
    // ClearTempFont.
    m_resources.AddGDITempFont(112, L"TTF");
    m_resources.AddGDITempFont(111, L"TTF");
    m_resources.AddGDITempFont(109, L"OTF");
    m_resources.AddGDITempFont(110, L"OTF");
}

void PaintManager::DestroyData() {
    // The flag makes repeated calls harmless; WM_NCDESTROY, OnDestroyMessage and the destructor
    // can all reach this.
    if (!m_initialised) {
        return;
    }
    m_background.reset();
    // Timers stop before the controls are freed, so no timer callback reaches a deleted control.
    KillMTimer();
    ClearTimers();
    StopCaretTimer();
    m_caretShown = 0;
    if (m_hwnd) {
        P().RegisterDropTarget(m_hwnd, nullptr);
        P().SetAccessibleSource(m_hwnd, nullptr);
    }
    m_dragPending = 0;
    m_dragBitmap.reset();
    ClearAllControls();
    {
        std::lock_guard guard(m_animationLock);
        m_animated.clear();
        // With the list empty the animation timer rests, so its thread stops asking for ticks.
        SetResting(true);
    }
    m_resources.ClearImgResInfo();
    m_resources.ClearTempFont();
    // All controls are gone by now, so these pointers would dangle.
    m_hover = m_focus = m_caretOwner = nullptr;
    m_initialised = 0;
}

void PaintManager::OnDestroyMessage(HWND hwnd) {
    if (hwnd == m_hwnd) {
        DestroyData();
    }
}

template <typename F>
void PaintManager::EachTopLevel(F&& f) {
    // This adapts f's BOOL or bool result to the bool that EachChild's callback returns.
    EachChild(m_controlLock, m_controls, [&](MControl* c) { return f(c) != 0; });
}

// ---------------------------------------------------------------- messages

UINT PaintManager::CurrentModifier() {
    // Outside a key-down dispatch t_keyFlags is 0, and HeldAt decides from that value.
    return ModifierOfKeyMessage(t_keyFlags);
}

UINT PaintManager::ModifierOfKeyMessage(LPARAM flags) {
    // Alt wins over shift, and ctrl is or-ed in. Alt alone gives 18, shift alone 16, ctrl alone
    // 17. Alt with ctrl gives 18 | 17 = 19. Shift with ctrl gives 16 | 17 = 17, the same as ctrl
    // alone.
    const HeldModifiers held = HeldAt(flags);
    UINT mod = 0;
    if (held.alt) {
        mod = 18;
    } else if (held.shift) {
        mod = 16;
    }
    if (held.ctrl) {
        mod |= 17;
    }
    return mod;
}

LRESULT PaintManager::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    ++m_dispatchDepth;
    // The outer flags are saved and restored so that a key message sent from inside another one
    // does not leave its flags behind.
    const LPARAM outerKeyFlags = t_keyFlags;
    if (IsKeyDownMessage(msg)) {
        t_keyFlags = lParam;
    }
    const LRESULT result = HandleWindowMessage(msg, wParam, lParam);
    t_keyFlags = outerKeyFlags;
    // Deferred deletes run only when the outermost dispatch ends, so no control deleted here can
    // still be on the stack. The swap hands any control buried during these deletes to the
    // now-empty list instead of the one being walked.
    if (--m_dispatchDepth == 0 && !m_graveyard.empty()) {
        std::vector<MControl*> doomed;
        doomed.swap(m_graveyard);
        for (MControl* c : doomed) {
            delete c;
        }
    }
    return result;
}

LRESULT PaintManager::HandleWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_QUORL_ACCESSIBLEACTION) {
        if (m_accessible) {
            m_accessible->RunPendingActions();
        }
        return 1;
    }
    if (msg == WM_QUORL_ANIMATIONTICK) {
        // Never offered to controls: one that kept it would stop the animation for good.
        RunAnimationTick(static_cast<UINT>(wParam));
        return 1;
    }
    // A paint, a show or a non-minimising resize means the window is seen again, which wakes an
    // animation timer that rested while it was hidden.
    if (msg == WM_PAINT || msg == WM_SHOWWINDOW || (msg == WM_SIZE && wParam != SIZE_MINIMIZED)) {
        WindowSeenAgain();
    }
    if (msg == WM_PAINT) {
        PassFocusFromUnusable();
    }
    // The shadow sees every message before the controls, so it follows moves and resizes even when
    // a control takes the message.
    if (m_shadow) {
        m_shadow->OnParentMessage(msg, wParam, lParam);
    }
    // An open menu over this window takes its keys (and the characters they type).
    if ((IsKeyDownMessage(msg) || msg == WM_CHAR || msg == WM_SYSCHAR) &&
        KeyPopups::IsOpen(m_hwnd)) {
        if (IsKeyDownMessage(msg)) {
            KeyPopups::Offer(m_hwnd, static_cast<UINT>(wParam), CurrentModifier());
        }
        return 1;
    }
    bool offered = false;
    EachTopLevel(
        [&](MControl* c) { return offered = c->OnWindowMessage(msg, wParam, lParam) != 0; });
    // A control that takes the message ends its handling here with 0, and the manager's own
    // handling is skipped.
    if (offered) {
        return 0;
    }
    BOOL handled = 0;
    switch (msg) {
        case WM_PAINT:
            // The paint context arrives through lParam rather than from a device context.
            handled = OnPaint(reinterpret_cast<PaintContext*>(lParam));
            break;
        case WM_QUORL_LAYEREDPAINT:
            PaintLayered();
            handled = 1;
            break;
        case WM_GETMINMAXINFO:
            handled = OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
            break;
        case WM_NCDESTROY:
            // This returns at once: after DestroyData nothing below applies.
            DestroyData();
            return 1;
        case WM_CREATE:
        case WM_DESTROY:
        case WM_SIZE:
        case WM_CHAR:
        case WM_RBUTTONDBLCLK:
        case WM_MOUSEHOVER:
            // These are answered as handled without any work.
            handled = 1;
            break;
        case WM_NCACTIVATE:
            handled = OnNcActivate(static_cast<BOOL>(wParam));
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // The next paint shows or removes the caret and starts or stops its blinking.
            if (m_caretShown) {
                InvalidateRect(m_caretRect, FALSE);
            }
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            handled = OnKeyDown(static_cast<UINT>(wParam));
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            handled = OnKeyUp(static_cast<UINT>(wParam));
            break;
        case WM_TIMER:
            OnTimer(static_cast<UINT>(wParam));
            return 0;
        case WM_MOUSEMOVE:
            handled = OnMouseMove(static_cast<UINT>(wParam), PointOf(lParam));
            break;
        case WM_MOUSELEAVE:
            handled = OnMouseLeave();
            break;
        case WM_LBUTTONDOWN:
            handled = OnLButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
            break;
        case WM_LBUTTONUP:
            handled = OnLButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
            break;
        case WM_LBUTTONDBLCLK:
            handled = OnLButtonDblClk(static_cast<UINT>(wParam), PointOf(lParam));
            break;
        case WM_RBUTTONDOWN:
            handled = OnRButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
            break;
        case WM_RBUTTONUP:
            handled = OnRButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
            break;
        case WM_MOUSEWHEEL:
            handled = OnMouseWheel(LOWORD(wParam), GET_WHEEL_DELTA_WPARAM(wParam), PointOf(lParam));
            break;
        case WM_WINDOWPOSCHANGED:
            handled = OnWindowPosChanged();
            break;
        case WM_COMMAND:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
            if (lParam) {
                // The message is forwarded to the child window named in lParam with its number
                // raised by 0x2000, and the child's answer is returned as is.
                return P().SendMessage(reinterpret_cast<HWND>(lParam), msg + 0x2000, wParam,
                                       lParam);
            }
            break;
        default:
            break;
    }
    return handled ? 1 : 0;
}

BOOL PaintManager::PreTranslateMessage(MSG* msg) {
    // Only key-downs for this manager's window are looked at. A return of 1 means the key was used
    // for navigation and goes no further.
    if (!msg || msg->hwnd != m_hwnd) {
        return 0;
    }
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) {
        return 0;
    }
    if (KeyPopups::IsOpen(m_hwnd)) {
        return 0;  // the menu's, through the window's own handling
    }
    const HeldModifiers held = HeldAt(msg->lParam);
    using FocusTraversal::KeyMove;
    switch (
        FocusTraversal::MoveFor(static_cast<UINT>(msg->wParam), held.shift, held.ctrl, held.alt)) {
        case KeyMove::Next:
        case KeyMove::Previous: {
            const bool forward = !held.shift;
            // Step walks the top-level controls from the current focus. A null target leaves the
            // key to the window's own handling.
            MControl* target = FocusTraversal::Step(m_controlLock, m_controls, m_focus, forward);
            if (!target) {
                return 0;
            }
            SetFocusControl(target);
            ShowFocusMark(true);
            return 1;
        }
        case KeyMove::NextPage:
        case KeyMove::PreviousPage: {
            // The page strip steps on Ctrl+PgDn and Ctrl+PgUp; Ctrl+Tab is the same request.
            const UINT key = held.shift ? VK_PRIOR : VK_NEXT;
            BOOL taken = 0;
            // Each top-level control is offered the page key with ctrl held until one takes it.
            EachTopLevel([&](MControl* c) { return taken = c->OnKeyDown(key, 1, KEYMOD_CTRL); });
            return taken;
        }
        case KeyMove::None:
            break;
    }
    return 0;
}

void PaintManager::ShowFocusMark(bool shown) {
    // InvalidateFocusMark acts only while the flag is set. So the flag is forced on for the
    // repaint, and only then is the requested state stored. This way both showing and hiding
    // repaint the mark's area.
    if ((m_focusMarkShown != 0) == shown) {
        return;
    }
    m_focusMarkShown = 1;
    InvalidateFocusMark(m_focus);
    m_focusMarkShown = shown ? 1 : 0;
}

void PaintManager::InvalidateFocusMark(MControl* control) {
    if (control && m_focusMarkShown) {
        CRect r = control->GetRect();
        // The 3 pixels of inflation cover the mark drawn around the control's rect.
        r.InflateRect(3, 3);
        InvalidateRect(r, FALSE);
    }
}

void PaintManager::PassFocusFromUnusable() {
    // A tab stop that was hidden or disabled while focused hands the focus to the next one.
    if (m_focus && m_focus->IsTabStop() && !FocusTraversal::CanTakeFocus(m_focus)) {
        // If no other control can take the focus, Step's null result clears it.
        SetFocusControl(FocusTraversal::Step(m_controlLock, m_controls, m_focus, true));
    }
}

// ---------------------------------------------------------------- painting

CRect PaintManager::GetClientRect() const {
    CRect r;
    if (m_hwnd) {
        // Without a window the rect stays empty.
        P().GetClientRect(m_hwnd, r);
    }
    return r;
}

CRect PaintManager::GetWindowRect() const {
    CRect r;
    if (m_hwnd) {
        P().GetWindowRect(m_hwnd, r);
    }
    return r;
}

void PaintManager::Invalidate() {
    InvalidateRect(GetClientRect(), TRUE);
}

void PaintManager::InvalidateRect(CRect rect, BOOL erase) {
    if (!m_hwnd) {
        return;
    }
    if (m_layered) {
        // Layered windows are pushed whole; one request is enough until it is served.
        if (!m_layeredPending.exchange(true)) {
            if (!P().PostMessage(m_hwnd, WM_QUORL_LAYEREDPAINT, 0, 0)) {
                m_layeredPending = false;
            }
        }
        return;
    }
    P().InvalidateRect(m_hwnd, &rect, erase);
}

// The background is a copy, so that it outlives the image cache's entry; a missing image
// leaves the one there is.
static BOOL TakeBackground(std::unique_ptr<Bitmap>& background, ImgResInfo* info) {
    if (!info || !info->GetImage()) {
        return 0;
    }
    background = std::make_unique<Bitmap>(info->GetImage()->GetBitmap());
    return 1;
}

BOOL PaintManager::LoadBKImage(CString file) {
    // The 1 is passed straight to AddImgResInfo. A failed load returns 0 and keeps the old
    // background.
    return TakeBackground(m_background, m_resources.AddImgResInfo(file, 1));
}

BOOL PaintManager::LoadBKImage(UINT id, CString type) {
    return TakeBackground(m_background, m_resources.AddImgResInfo(id, type, 1, TRUE));
}

void PaintManager::ServePendingStale() {
    std::vector<CRect> pending;
    {
        std::lock_guard guard(m_pendingLock);
        // The queue is swapped out under the lock, so rects queued by other threads during this
        // paint wait for the next one.
        pending.swap(m_pendingStale);
    }
    if (pending.empty()) {
        return;
    }
    // The requesting control is not known any more: every overlapping control re-captures.
    auto walk = [&](std::recursive_mutex& lock, std::vector<MControl*>& list) {
        std::lock_guard guard(lock);
        for (MControl* c : list) {
            if (!c || !c->IsVisible()) {
                continue;
            }
            for (const CRect& r : pending) {
                if (Intersects(c->GetRect(), r)) {
                    c->SetUpdate(FALSE, m_fillColour);
                    break;
                }
            }
        }
    };
    walk(m_areaLock, m_areas);
    walk(m_controlLock, m_controls);
}

void PaintManager::PaintSurface(Canvas& canvas, const CRect& update) {
    ServePendingStale();
    const CRect client(0, 0, canvas.Width(), canvas.Height());
    if (m_layered) {
        // A layered surface starts transparent in the update rect, because whatever is not drawn
        // over must show through.
        canvas.ClearRect(update, Color(0));
    }
    if (m_background && m_background->IsValid()) {
        if (m_backMode == BACK_MODE_FRAME) {
            canvas.DrawImageNine(*m_background, client, m_background->Bounds(), m_backFrame);
        } else {
            canvas.DrawImage(*m_background, m_background->Bounds());
        }
    } else {
        // Without a background the client gets a 1-pixel frame in the border colour and is filled
        // inside with the fill colour, both at alpha 254.
        canvas.ClearRect(client, Color(ColorrefToArgb(m_borderColour, 254)));
        CRect inner = client;
        inner.DeflateRect(1, 1);
        canvas.ClearRect(inner, Color(ColorrefToArgb(m_fillColour, 254)));
    }
    // A layered window is pushed whole, so every control draws the whole client, not just the
    // update rect.
    const CRect clip = m_layered ? client : update;
    // Areas draw before controls, so the controls appear on top of them.
    EachChild(m_areaLock, m_areas, [&](MControl* c) { c->Draw(canvas, clip); });
    EachChild(m_controlLock, m_controls, [&](MControl* c) { c->Draw(canvas, clip); });
    if (m_focusMarkShown && FocusTraversal::CanTakeFocus(m_focus)) {
        FocusTraversal::DrawMark(canvas, m_focus->GetRect(), client);
    }
    DrawCaret(canvas, update);
    if (m_layered) {
        // Text drawn without alpha leaves coloured pixels of alpha 0; make them opaque.
        if (Bitmap* surface = canvas.GetBitmap()) {
            CRect r;
            if (r.IntersectRect(update, surface->Bounds())) {
                std::uint32_t* bits = surface->Bits();
                const int stride = surface->Stride() / 4;
                for (int y = r.top; y < r.bottom; ++y) {
                    for (int x = r.left; x < r.right; ++x) {
                        std::uint32_t& px = bits[y * stride + x];
                        // For example, 0x00102030 becomes 0xFF102030. A pixel that is all zero
                        // stays transparent.
                        if ((px >> 24) == 0 && (px & 0x00FFFFFF) != 0) {
                            px |= 0xFF000000;
                        }
                    }
                }
                surface->MarkDirty();
            }
        }
    }
    if (!m_messageText.IsEmpty()) {
        DrawMessage(canvas);
    }
}

void PaintManager::DrawMessage(Canvas& canvas) {
    canvas.FillRect(m_messageRect, Color(0xFF141414));
    canvas.DrawRectangle(m_messageRect, Color(0xFF6D6D6D), 2.0f);
    // The face is read from Manager on every draw, so a change of the application font shows on
    // the next paint.
    m_messageFace = Manager::GetFontName();
    const Font font(m_messageFace, m_messageFontSize);
    const UINT format = DT_CENTER | DT_WORDBREAK;
    // The text keeps clear of the frame, so that a line that fills the box is not cut by it.
    constexpr int kMargin = 8;
    CRect text = m_messageRect;
    text.DeflateRect(kMargin, 0);
    const CSize size = canvas.MeasureText(m_messageText, font, format, text.Width());
    // The text block is centred vertically in the box. A box 58 high holding text 20 high starts
    // 19 pixels below its top.
    text.top = m_messageRect.top + (m_messageRect.Height() - size.cy) / 2;
    text.bottom = text.top + size.cy;
    // m_messageAlpha drops by 10 per fade tick, so the text fades while the box stays opaque.
    const BYTE alpha = static_cast<BYTE>(std::clamp(m_messageAlpha, 0, 255));
    canvas.DrawText(m_messageText, text, font, Color(static_cast<ARGB>(alpha) << 24 | 0xFFFFFF),
                    format);
}

BOOL PaintManager::OnPaint(PaintContext* context) {
    // A minimised window or an empty update rect paints nothing and returns 0.
    if (!context || !context->canvas || !m_hwnd || P().IsIconic(m_hwnd)) {
        return 0;
    }
    const CRect update = context->update;
    if (update.IsRectEmpty()) {
        return 0;
    }
    const CSize size = GetClientSize();
    // The whole client is painted, but a normal window copies back only the update rect. A layered
    // window pushes the full surface.
    Bitmap surface(size.cx, size.cy);
    if (!surface.IsValid()) {
        return 0;
    }
    {
        Canvas canvas(surface);
        PaintSurface(canvas, update);
    }
    if (m_layered) {
        P().UpdateLayeredWindow(m_hwnd, surface, nullptr);
    } else {
        context->canvas->CopyBitmap(surface, update, update.left, update.top);
    }
    // A pause between frames paces repaints; the window's first frame goes out at once.
    if (m_paintPauseMs > 0 && m_paintedOnce) {
        std::this_thread::sleep_for(std::chrono::milliseconds(m_paintPauseMs));
    }
    m_paintedOnce = true;
    return 1;
}

void PaintManager::PaintLayered() {
    // The flag is cleared before painting, so an invalidation during this paint posts a fresh
    // request.
    m_layeredPending = false;
    if (!m_hwnd || !m_layered) {
        return;
    }
    const CSize size = GetClientSize();
    Bitmap surface(size.cx, size.cy);
    if (!surface.IsValid()) {
        return;
    }
    {
        Canvas canvas(surface);
        PaintSurface(canvas, surface.Bounds());
    }
    P().UpdateLayeredWindow(m_hwnd, surface, nullptr);
}

// ---------------------------------------------------------------- controls

MControl* PaintManager::CreateControl(UINT kind, MObject* parent, const wchar_t* className, UINT id,
                                      CRect rect, const wchar_t* text, int flag1, int flag2) {
    MControl* control =
        ControlRegistry::Window().Make(className, parent, id, rect, text, flag1, flag2);
    if (!control) {
        return nullptr;
    }
    control->SetManager(this);
    // Kind 0 joins the areas and kind 1 the controls. Any other kind leaves the control in neither
    // list, so the manager neither draws it nor deletes it with the lists.
    if (kind == 0) {
        std::lock_guard guard(m_areaLock);
        m_areas.push_back(control);
    } else if (kind == 1) {
        std::lock_guard guard(m_controlLock);
        m_controls.push_back(control);
    }
    return control;
}

MControl* PaintManager::CreateControl(MObject* parent, const wchar_t* className, UINT id,
                                      CRect rect, const wchar_t* text, int flag1, int flag2) {
    // Controls made here draw above areas and receive mouse, keyboard and focus traversal.
    return CreateControl(1, parent, className, id, rect, text, flag1, flag2);
}

MControl* PaintManager::CreateArea(MObject* parent, const wchar_t* className, UINT id, CRect rect,
                                   const wchar_t* text, int flag1, int flag2) {
    // Areas are drawn, and looked up by GetControl, but receive no mouse or key dispatch.
    return CreateControl(0, parent, className, id, rect, text, flag1, flag2);
}

MControl* PaintManager::AddControl(MControl* control) {
    if (!control) {
        return nullptr;
    }
    // Joining the list hands the control over: clearing the list buries and deletes it.
    control->SetManager(this);
    std::lock_guard guard(m_controlLock);
    m_controls.push_back(control);
    return control;
}

MControl* PaintManager::AddArea(MControl* control) {
    if (!control) {
        return nullptr;
    }
    control->SetManager(this);
    std::lock_guard guard(m_areaLock);
    m_areas.push_back(control);
    return control;
}

MControl* PaintManager::GetControl(UINT id) {
    // Controls are searched before areas, so an id found in both returns the control.
    if (MControl* found = MControl::FindControlIn(m_controlLock, m_controls, id)) {
        return found;
    }
    return MControl::FindControlIn(m_areaLock, m_areas, id);
}

BOOL PaintManager::RemoveControl(MControl* control) {
    if (!control) {
        return 0;
    }
    {
        std::lock_guard guard(m_controlLock);
        // Only the control list is searched; an area passed here returns 0 and stays where it is.
        auto it = std::find(m_controls.begin(), m_controls.end(), control);
        if (it == m_controls.end()) {
            return 0;
        }
        m_controls.erase(it);
    }
    std::vector<MControl*> doomed{control};
    Bury(doomed);
    return 1;
}

void PaintManager::ClearAreaControls() {
    std::vector<MControl*> doomed;
    {
        std::lock_guard guard(m_areaLock);
        // The swap happens under the lock, and the burial follows after it is released, so
        // deletion never runs while the area lock is held.
        doomed.swap(m_areas);
    }
    Bury(doomed);
}

void PaintManager::ClearControls() {
    std::vector<MControl*> doomed;
    {
        std::lock_guard guard(m_controlLock);
        doomed.swap(m_controls);
    }
    Bury(doomed);
}

void PaintManager::Bury(std::vector<MControl*>& doomed) {
    // A handler may destroy the window under a control that is still running.
    for (MControl* c : doomed) {
        // During a dispatch each control of the tree is forgotten at once, so no manager pointer,
        // timer or animation entry still names it. The root waits in the graveyard until
        // OnWindowMessage's outermost call returns.
        if (m_dispatchDepth > 0) {
            std::vector<MControl*> tree;
            c->CollectTree(tree);
            for (MControl* t : tree) {
                ForgetControl(t);
            }
            m_graveyard.push_back(c);
        } else {
            MControl::DeleteControl(c);
        }
    }
}

void PaintManager::ClearAllControls() {
    // Areas are cleared before controls.
    ClearAreaControls();
    ClearControls();
}

void PaintManager::ForgetControl(MControl* control, bool parentToo) {
    FocusTraversal::Forget(control);
    if (m_hover == control) {
        // Losing the hover control also ends any press and capture, since they belonged to it.
        m_hover = nullptr;
        m_leftPressed = 0;
        m_rightPressed = 0;
        if (m_captured) {
            ReleaseCapture();
        }
    }
    if (m_focus == control) {
        m_focus = nullptr;
    }
    if (m_caretOwner == control) {
        m_caretOwner = nullptr;
    }
    // The tooltip owner is matched by control id, so any control with the same id clears the
    // tooltip.
    if (control && m_tooltipOwner != 0 &&
        m_tooltipOwner == static_cast<int>(control->GetControlID())) {
        ClearTooltip();
    }
    {
        // Waits for a running animation pass, which may be inside this control.
        std::lock_guard guard(m_animationLock);
        // Removal can put the animation timer to rest when the list becomes empty.
        m_animated.erase(std::remove(m_animated.begin(), m_animated.end(), control),
                         m_animated.end());
        UpdateAnimationRest();
    }
    // This drops every timer entry of the control, killed or running.
    KillTimer(control);
    // A parent control may hold it as its mouse child.
    if (MControl* parent = control && parentToo ? control->GetParentControl() : nullptr) {
        parent->ForgetChild(control);
    }
}

LRESULT PaintManager::OnControlUpdate(CRect rect, BOOL update, MControl* control) {
    if (!control) {
        return 0;
    }
    CRect dirty = rect;
    if (update) {
        // With update set, the control itself is marked to re-capture, besides its rect being
        // repainted.
        control->SetUpdate(FALSE, m_fillColour);
    }
    // Off the UI thread, the rect is queued for ServePendingStale and a repaint is requested. The
    // overlap walk is left to the UI thread, where the control lists are used.
    if (m_initialised && std::this_thread::get_id() != m_uiThread) {
        {
            std::lock_guard guard(m_pendingLock);
            m_pendingStale.push_back(rect);
        }
        InvalidateRect(rect, FALSE);
        return 0;
    }
    if (m_initialised) {
        bool met = false;
        auto walk = [&](std::recursive_mutex& lock, std::vector<MControl*>& list) {
            std::lock_guard guard(lock);
            for (MControl* c : list) {
                if (!c) {
                    continue;
                }
                // Only controls after the caller in the walk are marked; they draw later and so
                // cover it. The walk goes through areas and then controls, and met carries over
                // between them. So a caller that is an area touches every overlapping control as
                // well, while a caller that is a control skips all areas.
                if (!met) {
                    met = c == control;
                    continue;
                }
                if (c->IsVisible() && Intersects(c->GetRect(), rect)) {
                    // dirty grows to the union of every overlapping rect. A control at (0, 0, 50,
                    // 50) updating (10, 10, 20, 20) under a later control at (15, 15, 80, 80)
                    // repaints (0, 0, 80, 80) when its own rect was passed.
                    dirty |= c->GetRect();
                    c->SetUpdate(FALSE, m_fillColour);
                }
            }
        };
        walk(m_areaLock, m_areas);
        walk(m_controlLock, m_controls);
    }
    InvalidateRect(dirty, FALSE);
    return 0;
}

// ---------------------------------------------------------------- focus and input

void PaintManager::SetFocusControl(MControl* control) {
    if (control == m_focus) {
        return;
    }
    if (m_focus) {
        // The old focus loses its state and its mark area is repainted before the new focus is
        // set.
        m_focus->SetControlFocus(0);
        InvalidateFocusMark(m_focus);
    }
    m_focus = control;
    InvalidateFocusMark(control);
    if (control) {
        control->SetControlFocus(1);
    }
    if (m_hwnd) {
        // The -1 is passed as the child part of the notification, along with the control.
        P().NotifyAccessibleFocus(m_hwnd, {control, -1});
    }
    if (m_caretShown) {
        // DrawCaret shows the caret only while its owner is focused, so a focus change needs the
        // caret area repainted.
        InvalidateRect(m_caretRect, FALSE);
    }
}

MControl* PaintManager::GetNextFocusableControl() {
    return FocusTraversal::Step(m_controlLock, m_controls, m_focus, true);
}

MControl* PaintManager::GetPrevFocusableControl() {
    return FocusTraversal::Step(m_controlLock, m_controls, m_focus, false);
}

void PaintManager::SetCapture() {
    if (m_hwnd) {
        P().SetCapture(m_hwnd);
        // ReleaseCapture calls the platform only if this flag shows that the manager took the
        // capture.
        m_captured = 1;
    }
}

void PaintManager::ReleaseCapture() {
    if (m_captured) {
        P().ReleaseCapture();
    }
    m_captured = 0;
}

void PaintManager::SetCursorByName(const wchar_t* name) {
    if (!m_hwnd || !name) {
        return;
    }
    // Any name that matches none of the cursor constants gives the arrow.
    CursorShape shape = CursorShape::Arrow;
    if (name == CURSOR_WAIT) {
        shape = CursorShape::Wait;
    } else if (name == CURSOR_CROSS) {
        shape = CursorShape::Cross;
    } else if (name == CURSOR_SIZEWE) {
        shape = CursorShape::SizeWE;
    } else if (name == CURSOR_SIZENS) {
        shape = CursorShape::SizeNS;
    } else if (name == CURSOR_HAND) {
        shape = CursorShape::Hand;
    }
    P().SetCursor(m_hwnd, shape);
}

BOOL PaintManager::OnMouseMove(UINT flags, CPoint pt) {
    if (!m_tracking) {
        // Tracking is requested once per entry: leave and hover notifications come after 400 ms.
        // OnMouseLeave resets the flag so the next move asks again.
        m_tracking = m_hwnd && P().TrackMouseEvent(m_hwnd, TME_LEAVE | TME_HOVER, 400) ? 1 : 0;
    }
    // A drag starts once the pointer is more than 2 pixels away from the press, either way.
    if (m_dragPending && (flags & MK_LBUTTON) &&
        (std::abs(pt.x - m_dragStart.x) > 2 || std::abs(pt.y - m_dragStart.y) > 2)) {
        if (StartDrag()) {
            return 1;
        }
    }
    if (MControl* hover = m_hover) {
        // The current hover keeps the pointer while the pointer stays inside it and it accepts it,
        // without other controls being asked.
        if (hover->PtInRect(pt) && hover->OnCheckMouseResponse(flags, pt) && m_tracking) {
            hover->OnMouseMove(flags, pt);
            return 1;
        }
        ClearTooltip();
    }
    // While the left button is down, the pressed control follows the pointer even outside its
    // rect.
    if (m_leftPressed) {
        if (m_hover) {
            m_hover->OnMouseMove(flags, pt);
        }
        return 1;
    }
    if (!m_tracking) {
        m_hover = nullptr;
        return 1;
    }
    MControl* hit = nullptr;
    // Every top-level control gets the move, so the one that loses the pointer can react. The last
    // one visited that is still listed, contains the point and responds becomes the hover.
    // IsStillChild skips a control that its own handler removed.
    EachChild(m_controlLock, m_controls, [&](MControl* c) {
        c->OnMouseMove(flags, pt);
        if (IsStillChild(m_controlLock, m_controls, c) && c->PtInRect(pt) && c->GetRresponse()) {
            hit = c;
        }
    });
    m_hover = hit;
    return 1;
}

BOOL PaintManager::OnMouseLeave() {
    ClearTooltip();
    m_tracking = 0;
    if (!m_leftPressed) {
        if (MControl* hover = m_hover) {
            // The hover is cleared before the call, so a handler that re-enters the manager does
            // not see itself as hover. The point (-1, -1) lies outside every control.
            m_hover = nullptr;
            hover->OnMouseMove(0, CPoint(-1, -1));
        }
        m_hover = nullptr;
        m_leftPressed = 0;
    }
    return 1;
}

BOOL PaintManager::OnLButtonDown(UINT flags, CPoint pt) {
    m_dblClkSeen = 0;
    ShowFocusMark(false);
    // A press on anything but the focused control takes the focus away, before the new control may
    // claim it.
    if (m_focus && m_focus != m_hover) {
        SetFocusControl(nullptr);
    }
    MControl* hover = m_hover;
    if (hover && hover->IsVisible() && hover->GetRresponse() && hover->PtInRect(pt) &&
        hover->OnCheckMouseResponse(flags, pt)) {
        if (hover->IsDragDrop() && hover->IsEnabled()) {
            // The drag picture is taken at press time. Only an available picture arms the drag
            // that OnMouseMove starts past the threshold.
            m_dragBitmap = GetDropBitmap(hover, hover->GetRect());
            m_dragPending = m_dragBitmap ? 1 : 0;
            m_dragStart = pt;
        }
        m_leftPressed = 1;
        SetFocusControl(hover);
        hover->OnLButtonDown(flags, pt);
        // Capture is taken unless the handler moved the hover to a control that declines the
        // point.
        if (!m_captured && (!m_hover || m_hover->OnCheckMouseResponse(flags, pt))) {
            SetCapture();
        }
        return 1;
    }
    if (m_dragWindow && m_captionRect.PtInRect(pt) && m_hwnd) {
        ReleaseCapture();
        // A press on the caption area, when the window is draggable, is handed back as a
        // non-client caption press so the platform moves the window.
        P().PostMessage(m_hwnd, WM_NCLBUTTONDOWN, 2 /* HTCAPTION */, MAKELPARAM(pt.x, pt.y));
    }
    return 1;
}

BOOL PaintManager::OnLButtonUp(UINT flags, CPoint pt) {
    // Capture and the press end before the hover hears of the release.
    ReleaseCapture();
    m_leftPressed = 0;
    m_dragPending = 0;
    PassToHover(flags, pt, &MControl::OnLButtonUp);
    m_dblClkSeen = 0;
    return 1;
}

void PaintManager::PassToHover(UINT flags, CPoint pt, BOOL (MControl::*handler)(UINT, CPoint)) {
    MControl* hover = m_hover;
    if (!hover) {
        return;
    }
    // A hover that was hidden or stopped responding is dropped without a call.
    if (!hover->IsVisible() || !hover->GetRresponse()) {
        m_hover = nullptr;
        return;
    }
    // A release or double-click outside the control ends its hover.
    const CRect before = hover->GetRect();
    (hover->*handler)(flags, pt);
    if (m_hover == hover && !before.PtInRect(pt)) {
        m_hover = nullptr;
    }
}

BOOL PaintManager::OnLButtonDblClk(UINT flags, CPoint pt) {
    m_dblClkSeen = 1;
    PassToHover(flags, pt, &MControl::OnLButtonDblClk);
    return 1;
}

BOOL PaintManager::OnRButtonDown(UINT flags, CPoint pt) {
    // This follows OnLButtonDown, but without drag or caption handling.
    ShowFocusMark(false);
    if (m_focus && m_focus != m_hover) {
        SetFocusControl(nullptr);
    }
    MControl* hover = m_hover;
    if (hover && hover->IsVisible() && hover->GetRresponse() && hover->PtInRect(pt) &&
        hover->OnCheckMouseResponse(flags, pt)) {
        m_rightPressed = 1;
        SetFocusControl(hover);
        hover->OnRButtonDown(flags, pt);
        if (!m_captured && (!m_hover || m_hover->OnCheckMouseResponse(flags, pt))) {
            SetCapture();
        }
    }
    return 1;
}

BOOL PaintManager::OnRButtonUp(UINT flags, CPoint pt) {
    ReleaseCapture();
    m_rightPressed = 0;
    PassToHover(flags, pt, &MControl::OnRButtonUp);
    return 1;
}

BOOL PaintManager::OnMouseWheel(UINT, int delta, CPoint screenPt) {
    POINT p = screenPt;
    if (m_hwnd) {
        // The wheel message carries screen coordinates, and controls work in client ones.
        P().ScreenToClient(m_hwnd, p);
    }
    const CPoint pt(p);
    // Only whole notches count, and their sign picks the direction. 240 gives 2 steps with
    // direction 0, -120 gives 1 step with direction 1, and 60 gives 0 steps, so nothing scrolls
    // and 0 is returned.
    const int steps = delta / WHEEL_DELTA;
    const UINT direction = steps <= 0 ? 1 : 0;
    BOOL any = 0;
    for (int i = 0; i < std::abs(steps); ++i) {
        // Each notch goes to the hover first. Otherwise the top-level controls are asked until one
        // scrolls.
        if (m_hover && m_hover->OnScroll(1, direction, pt)) {
            any = 1;
            continue;
        }
        EachTopLevel([&](MControl* c) {
            if (c->OnScroll(1, direction, pt)) {
                any = 1;
                return true;
            }
            return false;
        });
    }
    return any;
}

BOOL PaintManager::OnKeyDown(UINT key) {
    const UINT mod = CurrentModifier();
    PassFocusFromUnusable();
    // A key taken by the focused control shows the focus mark, since the keyboard is in use.
    // Otherwise the hover and then the top-level controls are asked. The result is 1 either way.
    if (m_focus && m_focus->OnKeyDown(key, 1, mod)) {
        ShowFocusMark(true);
        return 1;
    }
    if (m_hover && m_hover->OnKeyDown(key, 1, mod)) {
        return 1;
    }
    EachTopLevel([&](MControl* c) { return c->OnKeyDown(key, 1, mod) != 0; });
    return 1;
}

void PaintManager::ReleasePressed() {
    MControl* hover = m_hover;
    m_hover = nullptr;
    if (!hover) {
        m_leftPressed = 0;
        return;
    }
    // A pressed hover gets a release at (-1, -1), and any other hover a move there, so either one
    // drops its pressed or hot state.
    if (m_leftPressed) {
        m_leftPressed = 0;
        hover->OnLButtonUp(0, CPoint(-1, -1));
    } else {
        hover->OnMouseMove(0, CPoint(-1, -1));
    }
}

BOOL PaintManager::OnNcActivate(BOOL active) {
    m_active = active ? 1 : 0;
    // Deactivation ends tracking, capture and any press, because the mouse-up may go to another
    // window.
    if (!active) {
        m_tracking = 0;
        if (m_captured) {
            ReleaseCapture();
        }
        m_dblClkSeen = 0;
        ReleasePressed();
    }
    Invalidate();
    return 1;
}

BOOL PaintManager::OnGetMinMaxInfo(MINMAXINFO* info) {
    if (!info) {
        return 0;
    }
    // Each limit applies only when both of its sides are positive. The maximised size and position
    // then come from the work area, which overrides the ptMaxSize set above.
    if (m_minCx > 0 && m_minCy > 0) {
        info->ptMinTrackSize = {m_minCx, m_minCy};
    }
    if (m_maxCx > 0 && m_maxCy > 0) {
        info->ptMaxTrackSize = {m_maxCx, m_maxCy};
        info->ptMaxSize = {m_maxCx, m_maxCy};
    }
    const CRect work = P().GetWorkArea(m_hwnd);
    info->ptMaxPosition = {work.left, work.top};
    info->ptMaxSize = {work.Width(), work.Height()};
    return 1;
}

BOOL PaintManager::OnWindowPosChanged() {
    if (!m_hwnd) {
        return 0;
    }
    const CRect window = GetWindowRect();
    // The window rect is sent in screen coordinates and outer size. Both messages pass through
    // OnWindowMessage, so the shadow and the controls see a move and a size.
    P().SendMessage(m_hwnd, WM_MOVE, 0, MAKELPARAM(window.left, window.top));
    P().SendMessage(m_hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(window.Width(), window.Height()));
    return 1;
}

LRESULT PaintManager::SendMessageW(UINT msg, WPARAM wParam, LPARAM lParam) {
    return m_hwnd ? P().SendMessage(m_hwnd, msg, wParam, lParam) : 0;
}

// ---------------------------------------------------------------- timers

UINT PaintManager::NextTimerId() {
    // 17, 18, ... 239, 0, 1, ...: the manager's own ids and ids still running are skipped.
    for (int tries = 0; tries < 240; ++tries) {
        // Ids run from 0 to 239 in turn. After 240 tries with every id taken or reserved, UINT(-1)
        // is returned.
        m_lastTimerId = (m_lastTimerId + 1) % 240;
        const UINT id = m_lastTimerId;
        if (IsManagerTimer(id)) {
            continue;
        }
        const bool used = std::any_of(m_timers.begin(), m_timers.end(),
                                      [&](const ControlTimer& t) { return t.id == id; });
        if (!used) {
            return id;
        }
    }
    return UINT(-1);
}

BOOL PaintManager::SetTimer(MControl* control, UINT key, UINT elapseMs) {
    if (!control || !m_hwnd) {
        return 0;
    }
    std::lock_guard guard(m_timerLock);
    for (ControlTimer& t : m_timers) {
        // An entry is kept per control, window and key. A running one refuses a second start, and
        // a killed one is restarted under its old id.
        if (t.control == control && t.hwnd == m_hwnd && t.key == key) {
            if (!t.killed) {
                return 0;
            }
            if (!P().SetTimer(m_hwnd, t.id, elapseMs)) {
                return 0;
            }
            t.killed = false;
            return 1;
        }
    }
    const UINT id = NextTimerId();
    if (id == UINT(-1) || !P().SetTimer(m_hwnd, id, elapseMs)) {
        return 0;
    }
    m_timers.push_back({m_hwnd, key, id, false, control});
    return 1;
}

UINT PaintManager::GetTimerId(MControl* control, UINT key) {
    std::lock_guard guard(m_timerLock);
    for (const ControlTimer& t : m_timers) {
        // Killed entries still report their id; UINT(-1) means no entry.
        if (t.control == control && t.key == key) {
            return t.id;
        }
    }
    return UINT(-1);
}

BOOL PaintManager::KillTimer(MControl* control, UINT key) {
    std::lock_guard guard(m_timerLock);
    for (ControlTimer& t : m_timers) {
        if (t.control == control && t.key == key && !t.killed) {
            P().KillTimer(t.hwnd, t.id);
            // The entry stays, marked killed, so that SetTimer can restart it with the same id.
            t.killed = true;
            return 1;
        }
    }
    return 0;
}

BOOL PaintManager::KillTimer(MControl* control) {
    std::lock_guard guard(m_timerLock);
    BOOL any = 0;
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->control == control) {
            if (!it->killed) {
                P().KillTimer(it->hwnd, it->id);
            }
            // Every entry of the control is erased, whether killed or running.
            it = m_timers.erase(it);
            any = 1;
        } else {
            ++it;
        }
    }
    return any;
}

void PaintManager::ClearTimers() {
    std::lock_guard guard(m_timerLock);
    for (const ControlTimer& t : m_timers) {
        if (!t.killed) {
            P().KillTimer(t.hwnd, t.id);
        }
    }
    m_timers.clear();
}

BOOL PaintManager::OnTimer(UINT id) {
    switch (id) {
        case TIMER_CARET:
            // The caret blinks by flipping its phase and repainting its rect.
            m_caretPhase = !m_caretPhase;
            InvalidateRect(m_caretRect, FALSE);
            return 1;
        case TIMER_PROGRESS:
            // The shown progress climbs 2 per tick toward the target. From 40 to 100 that takes 30
            // ticks; reaching 100 starts the fade.
            m_progressShown += 2;
            if (m_progressShown >= m_progressTarget) {
                m_progressShown = m_progressTarget;
                P().KillTimer(m_hwnd, TIMER_PROGRESS);
                if (m_progressShown >= 100) {
                    P().SetTimer(m_hwnd, TIMER_FADE, 50);
                }
            }
            InvalidateRect(m_messageRect, FALSE);
            return 1;
        case TIMER_FADE:
            // The fade drops 10 per tick. From 255, tick 23 leaves 25 and tick 24 leaves 15, so
            // the message is cleared after 24 ticks.
            m_messageAlpha -= 10;
            if (m_messageAlpha < 20) {
                P().KillTimer(m_hwnd, TIMER_FADE);
                m_messageAlpha = 0;
                m_progressShown = 0;
                m_progressTarget = 0;
                m_messageText.Empty();
                Invalidate();
            } else {
                InvalidateRect(m_messageRect, FALSE);
            }
            return 1;
        case TIMER_IDLE:
            // The idle timer only stops itself.
            P().KillTimer(m_hwnd, TIMER_IDLE);
            return 1;
        default:
            break;
    }
    // Handlers may kill or set timers: collect the controls first.
    std::vector<MControl*> due;
    {
        std::lock_guard guard(m_timerLock);
        for (const ControlTimer& t : m_timers) {
            if (t.id == id && t.hwnd == m_hwnd && !t.killed) {
                due.push_back(t.control);
            }
        }
    }
    for (MControl* c : due) {
        bool alive;
        {
            std::lock_guard guard(m_timerLock);
            // A control is called only while it still has some timer entry, because an earlier
            // handler in this loop may have forgotten it.
            alive = std::any_of(m_timers.begin(), m_timers.end(),
                                [&](const ControlTimer& t) { return t.control == c; });
        }
        if (alive) {
            c->OnTimer();
        }
    }
    return 1;
}

UINT PaintManager::SetMTimer(UINT elapseMs) {
    // Only one animation timer runs at a time; its id is what OnMTimer and RunAnimationTick
    // accept.
    if (m_animationTimer) {
        CMTimer::KillTimer(m_animationTimer);
    }
    {
        std::lock_guard guard(m_animationLock);
        UpdateAnimationRest();
    }
    m_animationTimer = CMTimer::SetTimer(elapseMs, CString(), FALSE);
    return m_animationTimer;
}

void PaintManager::KillMTimer(UINT id) {
    CMTimer::KillTimer(id);
    // The stored id is cleared only when it is the one killed, so ticks of other ids stay ignored.
    if (id == m_animationTimer) {
        m_animationTimer = 0;
    }
}

void PaintManager::KillMTimer() {
    CMTimer::KillTimer();
    m_animationTimer = 0;
}

void PaintManager::AddMTimer(MControl* control) {
    if (!control) {
        return;
    }
    std::lock_guard guard(m_animationLock);
    // A control is listed at most once, however often it is added.
    if (std::find(m_animated.begin(), m_animated.end(), control) == m_animated.end()) {
        m_animated.push_back(control);
    }
    UpdateAnimationRest();
}

void PaintManager::DeleteTimer(MControl* control) {
    std::lock_guard guard(m_animationLock);
    m_animated.erase(std::remove(m_animated.begin(), m_animated.end(), control), m_animated.end());
    UpdateAnimationRest();
}

bool PaintManager::IsAnimated(MControl* control) {
    std::lock_guard guard(m_animationLock);
    return std::find(m_animated.begin(), m_animated.end(), control) != m_animated.end();
}

void PaintManager::UpdateAnimationRest() {
    // Every caller shown holds m_animationLock. The timer rests when nothing is animated or the
    // window is hidden.
    SetResting(m_animated.empty() || m_windowHidden);
}

void PaintManager::WindowSeenAgain() {
    // Always under the lock: a quick look outside it could miss the timer thread's verdict.
    std::lock_guard guard(m_animationLock);
    m_windowHidden = false;
    UpdateAnimationRest();
}

void PaintManager::OnMTimer(UINT id) {
    // The timer thread only asks; the walk runs on the UI thread, where the controls live.
    if (id == 0 || id != m_animationTimer || !m_hwnd) {
        return;
    }
    {
        // Nothing animated, nothing to wake the UI thread for.
        std::lock_guard guard(m_animationLock);
        if (m_animated.empty()) {
            return;
        }
        // Nobody sees a hidden or minimised window: the timer rests until it paints again.
        // Checked under the lock that WindowSeenAgain takes, so a show cannot slip between.
        if (!P().IsWindowVisible(m_hwnd) || P().IsIconic(m_hwnd)) {
            m_windowHidden = true;
            UpdateAnimationRest();
            return;
        }
    }
    // At most one tick is queued at a time. A failed post clears the flag so that the next period
    // tries again.
    if (!m_tickPending.exchange(true)) {
        if (!P().PostMessage(m_hwnd, WM_QUORL_ANIMATIONTICK, id, 0)) {
            m_tickPending = false;
        }
    }
}

void PaintManager::RunAnimationTick(UINT id) {
    // Cleared first: a period that ends during the walk queues the next tick.
    m_tickPending = false;
    // A tick from a timer that has since been replaced or killed is dropped.
    if (id == 0 || id != m_animationTimer) {
        return;
    }
    std::vector<MControl*> animated;
    {
        std::lock_guard guard(m_animationLock);
        // The list is copied, so controls can add or remove animation entries while ticking.
        animated = m_animated;
    }
    for (MControl* c : animated) {
        {
            // A tick may remove other controls; those are forgotten and must not tick.
            std::lock_guard guard(m_animationLock);
            if (std::find(m_animated.begin(), m_animated.end(), c) == m_animated.end()) {
                continue;
            }
        }
        // Only visible controls whose parent is visible and which run their timer tick.
        if (c && c->IsRunTimer() && c->IsVisible() && c->IsParentVisible()) {
            c->OnTimer();
        }
    }
}

// ---------------------------------------------------------------- tooltip, bubble, message

void PaintManager::SetTooltip(const wchar_t* text, CRect rect) {
    // Null or empty text hides the tooltip instead of showing an empty one.
    if (!text || !*text) {
        if (m_tooltip) {
            m_tooltip->SetText(L"");
            m_tooltip->Activate(FALSE);
        }
        return;
    }
    if (!m_hwnd) {
        return;
    }
    if (!m_tooltip) {
        // The tooltip window is made on first use and kept.
        m_tooltip = std::make_unique<TooltipWnd>(m_hwnd);
    }
    m_tooltip->SetText(text);
    m_tooltip->SetToolRect(rect);
    m_tooltip->Activate(TRUE);
}

void PaintManager::ClearTooltip() {
    if (m_tooltip) {
        m_tooltip->SetText(L"");
        m_tooltip->Activate(FALSE);
    }
    m_tooltipOwner = 0;
}

void PaintManager::SetAirBladderMsg(const wchar_t* text, POINT pt, AIRBLADDER_TYPE type,
                                    AIRBLADDER_MODE mode) {
    if (!m_hwnd) {
        return;
    }
    if (!m_bubble) {
        m_bubble = std::make_unique<MAirBladder>(m_hwnd);
    }
    m_bubble->SetMessage(text ? text : L"", pt, type, mode);
}

BOOL PaintManager::ShowAirBladder(int cmdShow, int ownerId) {
    if (!m_bubble) {
        return 0;
    }
    if (cmdShow == SW_HIDE) {
        // A hide naming another owner is refused; owner 0 hides whatever is shown.
        if (ownerId != 0 && ownerId != m_bubbleOwner) {
            return 0;
        }
        m_bubbleOwner = 0;
        m_bubble->Show(FALSE);
        return 1;
    }
    if (ownerId != 0) {
        m_bubbleOwner = ownerId;
    }
    m_bubble->Show(TRUE);
    return 1;
}

void PaintManager::SetMessage(CString text, CRect rect, int fontSize) {
    // A plain message stays at full alpha until it is replaced. Only progress reaching 100 starts
    // the fade.
    m_messageAlpha = 255;
    m_messageText = text;
    m_messageRect = rect;
    m_messageFontSize = fontSize > 0 ? fontSize : 14;
    m_progressShown = 0;
    m_progressTarget = 0;
    Invalidate();
}

void PaintManager::SetProgress(int percent, CString text, CRect rect) {
    // A repeated target is ignored. So is every call without a window.
    if (percent == m_progressTarget || !m_hwnd) {
        return;
    }
    if (percent < 5) {
        // A new run, below 5, stops a fade left over from the previous run reaching 100.
        P().KillTimer(m_hwnd, TIMER_FADE);
    }
    m_messageAlpha = 255;
    m_messageText = text;
    m_progressTarget = percent;
    if (rect.IsRectEmpty()) {
        // Without a rect, the message uses a strip from 60 pixels above the client's bottom to 2
        // pixels above it.
        rect = GetClientRect();
        rect.top = rect.bottom - 60;
        rect.bottom -= 2;
    }
    m_messageRect = rect;
    // A step under 6, or any step backward, is shown at once. From 0, a target of 3 jumps straight
    // there, while 50 climbs on the progress timer.
    if (m_progressTarget - m_progressShown < 6) {
        m_progressShown = m_progressTarget;
        InvalidateRect(m_messageRect, FALSE);
        if (m_progressShown >= 100) {
            P().SetTimer(m_hwnd, TIMER_FADE, 50);
        }
    } else {
        P().SetTimer(m_hwnd, TIMER_PROGRESS, 10);
    }
}

// ---------------------------------------------------------------- shadow

MShadow& PaintManager::GetShadow() {
    if (!m_shadow) {
        // The shadow is made on first use, so settings made before CreateShadow are kept for it.
        m_shadow = std::make_unique<MShadow>();
    }
    return *m_shadow;
}

void PaintManager::CreateShadow(BOOL show) {
    // The show flag must be set first, because Create makes no window while showing is off.
    GetShadow().ShowShadow(show);
    GetShadow().Create(this);
}

void PaintManager::SetShadowShow(BOOL show) {
    GetShadow().ShowShadow(show);
}

void PaintManager::DisableShadow(BOOL disable) {
    GetShadow().DisableShadow(disable);
}

BOOL PaintManager::SetSize(int size) {
    return GetShadow().SetSize(size);
}

BOOL PaintManager::SetSharpness(UINT sharpness) {
    return GetShadow().SetSharpness(sharpness);
}

BOOL PaintManager::SetDarkness(UINT darkness) {
    return GetShadow().SetDarkness(darkness);
}

BOOL PaintManager::SetPosition(int x, int y) {
    return GetShadow().SetPosition(x, y);
}

BOOL PaintManager::SetShadowColor(DWORD colour) {
    return GetShadow().SetColor(colour);
}

BOOL PaintManager::SetShadowImage(const wchar_t* file, CRect corner) {
    const bool valid =
        corner.left >= 0 && corner.top >= 0 && corner.right >= 0 && corner.bottom >= 0;
    // The corner is checked before loading, so a bad corner never switches the shadow to image
    // mode. A failed load changes nothing.
    return valid && GetShadow().SetImage(file) && GetShadow().SetShadowCorner(corner);
}

BOOL PaintManager::SetShadowImage(UINT resourceId, CRect corner) {
    const bool valid =
        corner.left >= 0 && corner.top >= 0 && corner.right >= 0 && corner.bottom >= 0;
    return valid && GetShadow().SetImage(resourceId) && GetShadow().SetShadowCorner(corner);
}

// ---------------------------------------------------------------- caret

void PaintManager::CreateCaret(int width, int height) {
    // The caret keeps its position and takes the new size.
    m_caretRect = CRect(m_caretRect.left, m_caretRect.top, m_caretRect.left + width,
                        m_caretRect.top + height);
}

void PaintManager::StartCaretTimer() {
    const UINT blink = P().GetCaretBlinkTime();
    // A blink time of 0 from the platform means the caret stays solid, with no timer.
    m_caretTimerOn = blink > 0 && m_hwnd && P().SetTimer(m_hwnd, TIMER_CARET, blink) ? 1 : 0;
}

void PaintManager::StopCaretTimer() {
    if (m_caretTimerOn && m_hwnd) {
        P().KillTimer(m_hwnd, TIMER_CARET);
    }
    m_caretTimerOn = 0;
}

void PaintManager::ShowCaret(BOOL show) {
    if (!m_hwnd) {
        return;
    }
    StopCaretTimer();
    m_caretShown = show ? 1 : 0;
    // Each show starts in the visible phase.
    m_caretPhase = m_caretShown;
    if (show) {
        StartCaretTimer();
    }
    InvalidateRect(m_caretRect, FALSE);
}

void PaintManager::SetCaretPos(MControl* owner, int x, int y) {
    const CRect old = m_caretRect;
    m_caretRect = CRect(x, y, x + old.Width(), y + old.Height());
    m_caretOwner = owner;
    // The union repaints both the place the caret left and the place it moved to.
    InvalidateRect(old | m_caretRect, FALSE);
}

void PaintManager::DrawCaret(Canvas& canvas, const CRect& clip) {
    if (!m_caretShown) {
        return;
    }
    // Without the keyboard the caret is neither drawn nor blinking; it comes back with the
    // focus (WM_SETFOCUS repaints it), visible at once.
    if (!m_caretOwner || !m_caretOwner->IsFocused() || !m_hwnd || P().GetFocus() != m_hwnd) {
        StopCaretTimer();
        m_caretPhase = 1;
        return;
    }
    if (!m_caretTimerOn) {
        StartCaretTimer();
    }
    if (m_caretPhase) {
        CRect r;
        if (r.IntersectRect(m_caretRect, clip)) {
            auto* font = dynamic_cast<MControlFont*>(m_caretOwner);
            // The caret takes the owner's text colour when the owner has one, else white, at alpha
            // 254. Text colour 0xFF336699 gives 0xFE336699.
            const ARGB rgb = (font ? font->GetTextColor().GetValue() : 0xFFFFFFFF) & 0x00FFFFFF;
            canvas.FillRect(r, Color(0xFE000000 | rgb));
        }
    }
}

// ---------------------------------------------------------------- drag and drop

BOOL PaintManager::InitDragDrop() {
    return m_hwnd && P().RegisterDropTarget(m_hwnd, this) ? 1 : 0;
}

std::unique_ptr<Bitmap> PaintManager::GetDropBitmap(MControl* control, const CRect& rect) {
    if (!control) {
        return nullptr;
    }
    // A control's own drag picture is copied whenever it provides one; otherwise the client is
    // painted off-screen and cut to the rect.
    if (const Bitmap* own = control->GetControlDropBitmap(); own && own->IsValid()) {
        return std::make_unique<Bitmap>(*own);
    }
    // What the control shows: the window painted off-screen, cut to the control.
    const CSize size = GetClientSize();
    CRect cut;
    // A rect entirely outside the client gives no picture.
    if (!cut.IntersectRect(rect, CRect(0, 0, size.cx, size.cy))) {
        return nullptr;
    }
    Bitmap surface(size.cx, size.cy);
    if (!surface.IsValid()) {
        return nullptr;
    }
    {
        Canvas canvas(surface);
        PaintSurface(canvas, surface.Bounds());
    }
    auto picture = std::make_unique<Bitmap>(cut.Width(), cut.Height());
    if (!picture->CopyFrom(surface, cut, 0, 0)) {
        return nullptr;
    }
    return picture;
}

BOOL PaintManager::StartDrag() {
    // The pending drag ends here whatever happens, so a failed start is not retried on the next
    // move.
    m_dragPending = 0;
    if (!m_hwnd || !m_dragBitmap) {
        return 0;
    }
    if (!P().BeginDrag(m_hwnd, *m_dragBitmap, DROPEFFECT_COPY | DROPEFFECT_MOVE)) {
        return 0;  // the press goes on as an ordinary one
    }
    // The drag has the pointer now: the release goes to wherever it is dropped.
    m_captured = 0;
    m_leftPressed = 0;
    return 1;
}

DWORD PaintManager::OnDragOver(POINT, DWORD allowed) {
    if (!m_initialised) {
        return DROPEFFECT_NONE;
    }
    // Copy is preferred when allowed. Otherwise move is given if allowed, and otherwise no effect.
    return (allowed & DROPEFFECT_COPY) ? DROPEFFECT_COPY : (allowed & DROPEFFECT_MOVE);
}

bool PaintManager::OnDropData(POINT client, DropData& data) {
    if (!m_initialised || !m_hwnd) {
        return false;
    }
    // The drag took the release, so one is sent here to end the press at the drop point.
    P().SendMessage(m_hwnd, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    std::unique_ptr<Bitmap> picture;
    // Image data is used first; otherwise the first dropped file is loaded as an image.
    if (data.image.IsValid()) {
        picture = std::make_unique<Bitmap>(std::move(data.image));
    } else if (!data.files.empty()) {
        if (auto image = Image::FromFile(data.files.front())) {
            picture = std::make_unique<Bitmap>(image->GetBitmap());
        }
    }
    // The window is checked again because the sent release may have destroyed it.
    if (!picture || !m_hwnd) {
        return false;
    }
    // The previous picture lives until the window has taken the new one.
    std::unique_ptr<Bitmap> previous = std::move(m_dropped);
    m_dropped = std::move(picture);
    // The bitmap is passed by pointer, and m_dropped keeps it alive until the next drop replaces
    // it.
    P().SendMessage(m_hwnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_dropped.get()));
    return true;
}

}  // namespace Quorl
