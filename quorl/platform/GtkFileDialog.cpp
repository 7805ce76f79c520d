#include "quorl/platform/GtkFileDialog.h"

#include <gtk/gtk.h>

#include "quorl/core/Utf8.h"

namespace Quorl {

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
    if (desc.save) {
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        if (!desc.suggestedName.empty()) {
            gtk_file_chooser_set_current_name(chooser, WideToUtf8(desc.suggestedName).c_str());
        }
    }
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);

    std::wstring chosen;
    if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        if (gchar* name = gtk_file_chooser_get_filename(chooser)) {
            // File names are bytes; one that is not text in the locale's encoding is refused
            // rather than turned into a different path.
            if (gchar* utf8 = g_filename_to_utf8(name, -1, nullptr, nullptr, nullptr)) {
                chosen = Utf8ToWide(utf8);
                g_free(utf8);
            }
            g_free(name);
        }
    }
    g_object_unref(dialog);
    return chosen;
}

}  // namespace Quorl
