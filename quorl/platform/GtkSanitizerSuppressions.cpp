// Linked into the tests and programs that open real windows. GTK, GDK, the accessibility
// bridge, fontconfig and Pango keep process-wide caches that live until exit; each is named by
// the library function that fills it, so that a surface, a picture or an object our own code
// leaks is still reported.
extern "C" const char* __lsan_default_suppressions() {
    return
        // What a library's constructor allocates while the loader runs it: GLib's first
        // block of quark names, replaced and left without a reference once a process has
        // made 2048 quarks (more desktop modules and schemas installed make more).
        "leak:_dl_init\n"
        // fontconfig's configuration and font list, loaded once.
        "leak:FcInitLoadConfigAndFonts\n"
        // Pango lists the fonts again when the application fonts change and keeps the list.
        "leak:pango_fc_font_map_cache_clear\n"
        // Pango's font-matching thread: the matched patterns stay in its font map's cache.
        "leak:FcFontSetMatch\n"
        // Pango's patterns per font description, kept in its font map.
        "leak:FcConfigSubstituteWithPat\n"
        "leak:FcDefaultSubstitute\n"
        "leak:FcPatternBuild\n"
        // The font options Pango matches for GTK's own text layouts in the native edits.
        "leak:pango_layout_get_size\n"
        "leak:pango_layout_get_unknown_glyphs_count\n"
        // GTK's menus (the tray's) size their items by the font's metrics, cached by Pango.
        "leak:pango_context_get_metrics\n"
        // GTK's start: the display, the settings and the accessibility bridge's bus.
        "leak:gtk_init_check\n"
        // The same bridge started after the first frame: its bus and its own texts.
        "leak:atk_bridge_adaptor_init\n"
        // The desktop's file chooser: Pango's font loading while GTK builds and first sizes
        // it loses fontconfig patterns inside functions of its own without exported names, and
        // its own handlers lose a few short texts while it runs (only while it is open: what
        // the program's windows do meanwhile is checked everywhere else).
        "leak:gtk_file_chooser_native_new\n"
        "leak:gtk_native_dialog_show\n"
        "leak:gtk_native_dialog_run\n"
        // The chooser's question before a file is replaced, run modally: the same font loading
        // while GTK first sizes it.
        "leak:gtk_dialog_run\n";
}

// The libraries above are built without frame pointers: only the slow unwinder sees the
// function names the suppressions match, and the file chooser's are deep in its size requests.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0:malloc_context_size=256";
}
