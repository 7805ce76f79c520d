/*
 * Runs the desktop's file chooser, for opening or for saving, with at most one name pattern as its
 * filter, and returns the chosen path as wide text, or empty text when the person cancels. For a
 * save whose pattern is "*.ext", a name typed without that ending gets ".ext" appended. The
 * chooser's own overwrite question only saw the name as typed, so a second question, built from
 * GTK's translated strings, asks before the extended name replaces a file. Refusing that question
 * sends the person back to the chooser with the extended name filled in.
 */
#include "quorl/platform/GtkFileDialog.h"

#include <gtk/gtk.h>

#include <string_view>

#include "quorl/core/FileNameText.h"
#include "quorl/core/Utf8.h"

namespace Quorl {
namespace {

// ".ext" of a pattern "*.ext"; empty for any other pattern.
std::string ExtensionOf(const std::wstring& pattern) {
    // Patterns shorter than "*.x", patterns not starting with "*.", and patterns with another
    // wildcard after the dot give no extension: "*.txt" gives ".txt", while "*.t?t" and "*" give
    // empty text.
    if (pattern.size() < 3 || pattern.compare(0, 2, L"*.") != 0 ||
        pattern.find_first_of(L"*?[", 2) != std::wstring::npos) {
        return {};
    }
    // substr(1) drops only the leading '*', so the dot stays part of the result.
    return WideToUtf8(std::wstring_view(pattern).substr(1));
}

bool EndsWithIgnoringCase(std::string_view name, std::string_view end) {
    if (name.size() < end.size()) {
        return false;
    }
    // Only the last end.size() bytes are compared, with ASCII case folded, so "REPORT.TXT" ends
    // with ".txt"; bytes outside ASCII must match exactly.
    for (size_t i = 0; i < end.size(); ++i) {
        if (g_ascii_tolower(name[name.size() - end.size() + i]) != g_ascii_tolower(end[i])) {
            return false;
        }
    }
    return true;
}

// The desktop's own question (GTK's words in the session's language) before a name that got
// its extension here replaces a file.
bool PersonAllowsReplacing(GtkWindow* parent, const std::string& path) {
    // The display name keeps a path whose bytes are not UTF-8 readable in the question; both
    // strings are freed after the dialog has closed.
    gchar* base = g_path_get_basename(path.c_str());
    gchar* shown = g_filename_display_name(base);
    GtkWidget* question = gtk_message_dialog_new(
        parent, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE,
        g_dgettext("gtk30", "A file named “%s” already exists.  Do you want to replace it?"),
        shown);
    gtk_message_dialog_format_secondary_text(
        GTK_MESSAGE_DIALOG(question), "%s",
        g_dgettext("gtk30", "Replacing it will overwrite its contents."));
    gtk_dialog_add_buttons(GTK_DIALOG(question), g_dgettext("gtk30", "_Cancel"),
                           GTK_RESPONSE_CANCEL, g_dgettext("gtk30", "_Replace"),
                           GTK_RESPONSE_ACCEPT, nullptr);
    // Cancel is the default, so pressing Enter does not overwrite the file.
    gtk_dialog_set_default_response(GTK_DIALOG(question), GTK_RESPONSE_CANCEL);
    const bool replace = gtk_dialog_run(GTK_DIALOG(question)) == GTK_RESPONSE_ACCEPT;
    gtk_widget_destroy(question);
    g_free(shown);
    g_free(base);
    return replace;
}

}  // namespace

std::wstring RunGtkFileDialog(void* parent, const FileDialogDesc& desc) {
    const GtkFileChooserAction action =
        desc.save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN;
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
        WideToUtf8(desc.title).c_str(), parent ? GTK_WINDOW(parent) : nullptr, action, nullptr,
        nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    if (!desc.pattern.empty()) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, WideToUtf8(desc.filterName).c_str());
        gtk_file_filter_add_pattern(filter, WideToUtf8(desc.pattern).c_str());
        gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
    }
    const std::string extension = desc.save ? ExtensionOf(desc.pattern) : std::string();
    if (desc.save) {
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        if (!desc.suggestedName.empty()) {
            gtk_file_chooser_set_current_name(chooser, WideToUtf8(desc.suggestedName).c_str());
        }
    }
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);

    std::wstring chosen;
    // Each accepted answer either breaks with a result or continues after a refused replacement;
    // any other response ends the loop with `chosen` still empty.
    while (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        gchar* name = gtk_file_chooser_get_filename(chooser);
        // An accepted answer that has no local file name ends the loop with an empty result.
        if (!name) {
            break;
        }
        std::string path = name;
        g_free(name);
        // The chooser asked about the name as typed; one it did not see is asked about here.
        if (!extension.empty() && !EndsWithIgnoringCase(path, extension)) {
            path += extension;
            // Only an appended name is checked here; a name that already had the extension was
            // covered by the overwrite confirmation turned on above.
            if (g_file_test(path.c_str(), G_FILE_TEST_EXISTS) &&
                !PersonAllowsReplacing(parent ? GTK_WINDOW(parent) : nullptr, path)) {
                // The chooser is shown again with the extended name, so the person sees the name
                // that was refused.
                gtk_file_chooser_set_filename(chooser, path.c_str());
                continue;  // back to the chooser, as its own question does
            }
        }
        chosen = FileNameToWide(path);
        break;
    }
    // The filter needs no separate release because the chooser took its reference.
    g_object_unref(dialog);
    return chosen;
}

}  // namespace Quorl
