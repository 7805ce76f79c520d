// Leaks one Cairo surface or one picture on purpose, so that a test can check that the leak
// checker still reports what our own code would leak under the toolkit's suppressions; or makes
// as many quarks as a process on a full desktop does, which the suppressions must let pass.
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib.h>

#include <cstring>
#include <string>

namespace {

// Out of line, so that no pointer to the object is left on main's stack.
__attribute__((noinline)) bool LeakSurface() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
    return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
}

__attribute__((noinline)) bool LeakPicture() {
    GdkPixbuf* picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 16, 16);
    return picture != nullptr;
}

// GLib replaces its first block of quark names, allocated by its constructor when it is
// loaded, once a process has made 2048 quarks, and leaves the old block without a reference.
bool MakeQuarks() {
    for (int i = 0; i < 3000; ++i) {
        g_quark_from_string(("talvane-leak-probe-" + std::to_string(i)).c_str());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    if (std::strcmp(argv[1], "surface") == 0) {
        return LeakSurface() ? 0 : 3;
    }
    if (std::strcmp(argv[1], "picture") == 0) {
        return LeakPicture() ? 0 : 3;
    }
    if (std::strcmp(argv[1], "quarks") == 0) {
        return MakeQuarks() ? 0 : 3;
    }
    return 2;
}
