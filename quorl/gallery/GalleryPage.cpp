/*
 * Keeps a process-wide list of gallery pages and hosts one page in a dialog. Each GalleryPageEntry
 * constructor appends its page to the list. GalleryPages hands out a copy sorted by name, and
 * FindGalleryPage looks a name up in the list in registration order. GalleryPageDialog makes its
 * page from the page's maker, lets the page build its controls and answer notifications, and
 * prints every notification first. When quit-on-close is set, closing the dialog or the quit timer
 * posts the quit message.
 */
#include "quorl/gallery/GalleryPage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "quorl/platform/Platform.h"

namespace Quorl::Gallery {
namespace {

// A function-local static is built on first use, so entries registered by other files'
// namespace-scope objects never find it unconstructed.
std::vector<GalleryPageInfo>& Registry() {
    static std::vector<GalleryPageInfo> pages;
    return pages;
}

}  // namespace

GalleryPageEntry::GalleryPageEntry(const char* name, const wchar_t* title, CSize size,
                                   GalleryPageMaker make) {
    Registry().push_back({name, title, size, make});
}

std::vector<GalleryPageInfo> GalleryPages() {
    // Sorting a copy leaves the registry in registration order, which is the order FindGalleryPage
    // searches.
    std::vector<GalleryPageInfo> pages = Registry();
    std::sort(pages.begin(), pages.end(), [](const GalleryPageInfo& a, const GalleryPageInfo& b) {
        return std::strcmp(a.name, b.name) < 0;
    });
    return pages;
}

const GalleryPageInfo* FindGalleryPage(const char* name) {
    for (const GalleryPageInfo& page : Registry()) {
        // A null name matches nothing, and with duplicate names the first one registered wins.
        if (name && std::strcmp(page.name, name) == 0) {
            return &page;
        }
    }
    return nullptr;
}

void GalleryPageDialog::InitUI(CRect client) {
    SetBackColor(0x2A1B10, 0x5A4A3A);
    m_page->Build(*this, m_manager, client);
}

LRESULT GalleryPageDialog::OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    // Flushing before the page handles the message keeps this line ahead of anything the page
    // prints.
    std::printf("notify %u %u %u %ld\n", id, code, wParam, static_cast<long>(lParam));
    std::fflush(stdout);
    return m_page->OnNotify(*this, id, code, wParam, lParam);
}

LRESULT GalleryPageDialog::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The quit timer is consumed here and never reaches MDialog.
    if (msg == WM_TIMER && wParam == kGalleryQuitTimer && m_quitOnClose) {
        Platform::Current().PostQuitMessage(0);
        return 1;
    }
    // Unlike the timer, the close still goes on to MDialog after the quit is posted.
    if (msg == WM_CLOSE && m_quitOnClose) {
        Platform::Current().PostQuitMessage(0);
    }
    return MDialog::OnWindowMessage(msg, wParam, lParam);
}

}  // namespace Quorl::Gallery
