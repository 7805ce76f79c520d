// Linked into the tests that draw text. fontconfig and Pango keep process-wide caches that
// live until exit; each is named by the library function that fills it, so that a surface, a
// picture or an object our own code leaks is still reported.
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
        "leak:FcDefaultSubstitute\n";
}

// The libraries above are built without frame pointers: only the slow unwinder sees the
// function names the suppressions match.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0:malloc_context_size=64";
}
