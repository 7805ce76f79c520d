#pragma once

// The gallery's pages: one dialog per family of controls, each in a file of its own that
// registers itself with a GalleryPageEntry object at namespace scope:
//   static const GalleryPageEntry kButtons("buttons", L"Buttons", {640, 420},
//                                          [] { return std::make_unique<ButtonsPage>(); });
// `quorl-gallery --open buttons` opens that page alone, for screen grabs and window tests;
// the main dialog has a button per page. Every notification a page's controls send is printed
// as "notify <id> <code> <wParam> <lParam>", so a test driving the window can read it back.
#include <memory>
#include <vector>

#include "quorl/core/Geometry.h"
#include "quorl/paint/PaintManager.h"
#include "quorl/window/MDialog.h"

namespace Quorl::Gallery {

// The timer with which a page opened alone ends the program (--quit-after).
constexpr UINT kGalleryQuitTimer = 1;

class GalleryPage {
public:
    virtual ~GalleryPage() = default;
    // Adds the page's controls to its dialog; `client` is the dialog's client rectangle.
    virtual void Build(MDialog& dialog, PaintManager& manager, CRect client) = 0;
    // Called after the notification was printed; returns what OnMessage returns.
    virtual LRESULT OnNotify(MDialog&, UINT /*id*/, UINT /*code*/, UINT /*wParam*/,
                             LONG /*lParam*/) {
        return 1;
    }
};

using GalleryPageMaker = std::unique_ptr<GalleryPage> (*)();

struct GalleryPageInfo {
    const char* name;
    const wchar_t* title;
    CSize size;
    GalleryPageMaker make;
};

class GalleryPageEntry {
public:
    GalleryPageEntry(const char* name, const wchar_t* title, CSize size, GalleryPageMaker make);
};

// Every registered page, in the order of their names.
std::vector<GalleryPageInfo> GalleryPages();
// Null when no page has that name.
const GalleryPageInfo* FindGalleryPage(const char* name);

// A dialog that shows one page.
class GalleryPageDialog : public MDialog {
public:
    explicit GalleryPageDialog(const GalleryPageInfo& info) : m_page(info.make()) {}
    void InitUI(CRect client) override;
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Whether closing the dialog ends the program (a page opened alone).
    void SetQuitOnClose(bool quit) { m_quitOnClose = quit; }

private:
    std::unique_ptr<GalleryPage> m_page;
    bool m_quitOnClose = false;
};

}  // namespace Quorl::Gallery
