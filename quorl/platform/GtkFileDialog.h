#pragma once

#include <string>

#include "quorl/platform/FileDialog.h"

namespace Quorl {

// Inside the GTK back end: runs the desktop's file chooser modally over `parent` (a
// GtkWindow*, may be null). Returns the chosen path as FileNameToWide gives it (bytes that are
// not UTF-8 survive), or an empty text when the person cancelled. A save dialog whose pattern
// is "*.ext" adds ".ext" to a name typed without it, and asks before that replaces a file.
std::wstring RunGtkFileDialog(void* parent, const FileDialogDesc& desc);

}  // namespace Quorl
