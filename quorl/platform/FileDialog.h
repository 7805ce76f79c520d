#pragma once

#include <string>

namespace Quorl {

// A modal open or save dialog for one kind of file. A save dialog with the pattern "*.ext"
// adds ".ext" to a name without it (asking before that replaces a file); paths: FileNameText.h.
struct FileDialogDesc {
    bool save = false;
    std::wstring title;
    std::wstring filterName;     // shown for the filter, e.g. "Macros (*.xml)"
    std::wstring pattern;        // e.g. "*.xml"
    std::wstring suggestedName;  // the name a save dialog starts with
};

}  // namespace Quorl
