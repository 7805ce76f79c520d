#pragma once

#include <string>

namespace Quorl {

// A modal open or save dialog for one kind of file. The toolkit appends nothing: callers
// that need an extension add it to the chosen path themselves.
struct FileDialogDesc {
    bool save = false;
    std::wstring title;
    std::wstring filterName;     // shown for the filter, e.g. "Macros (*.xml)"
    std::wstring pattern;        // e.g. "*.xml"
    std::wstring suggestedName;  // the name a save dialog starts with
};

}  // namespace Quorl
