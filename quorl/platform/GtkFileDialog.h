#pragma once

#include <string>

#include "quorl/platform/FileDialog.h"

namespace Quorl {

// Inside the GTK back end: runs the desktop's file chooser modally over `parent` (a
// GtkWindow*, may be null). Returns the chosen path, or an empty text when the person
// cancelled or the path cannot be shown as text.
std::wstring RunGtkFileDialog(void* parent, const FileDialogDesc& desc);

}  // namespace Quorl
