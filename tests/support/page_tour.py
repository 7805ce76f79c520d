"""Every tab of the main window opened with a click, as a person opens them, each page waited
for until it is drawn whole. The tab strip keeps its pixels at every scale."""
import xvfb_screen
from program_session import click, settled, wait_for

TAB_PITCH = 56
STRIP_LEFT, STRIP_TOP = 25, 75
TABS = ["home", "buttons", "dpi", "macro", "lighting", "performance", "system"]


def page_digest(framebuffer, x, y, width, height):
    """A digest of the page area, right of the tab strip and above the bottom bar."""
    return xvfb_screen.digest(framebuffer, (x + 100, y + 75, width - 100, height - 125), 3)


def click_tab(x, y, name):
    index = TABS.index(name)
    click(x + STRIP_LEFT + TAB_PITCH // 2, y + STRIP_TOP + TAB_PITCH * index + TAB_PITCH // 2)


def open_page(framebuffer, x, y, width, height, name):
    """Opens another page than the one shown and waits until it is drawn whole."""
    def page():
        return page_digest(framebuffer, x, y, width, height)
    before = page()
    click_tab(x, y, name)
    wait_for(lambda: page() != before, 15, "the %s tab opens nothing" % name)
    settled(page, 30, "the %s page is never drawn whole" % name)


def tour_pages(framebuffer, x, y, width, height):
    """Clicks each tab in turn and yields its name once its page is drawn whole. A tab that
    opens nothing, or shows a page seen before, fails."""
    def page():
        return page_digest(framebuffer, x, y, width, height)
    seen = {settled(page, 30, "the first page is never drawn whole"): "first"}
    for index, name in enumerate(TABS):
        click_tab(x, y, name)
        # The first tab may be the page shown at start; every other one shows a page of its own.
        if index > 0:
            wait_for(lambda: page() not in seen, 15,
                     "the %s page looks like an earlier page" % name)
        digest = settled(page, 30, "the %s page is never drawn whole" % name)
        if index > 0 and digest in seen:
            raise SystemExit("FAIL: the %s page looks like the %s page" % (name, seen[digest]))
        seen[digest] = name
        yield name
