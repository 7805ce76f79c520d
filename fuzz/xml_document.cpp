// XmlDocument over any bytes: loading never fails unsafely, and a document that loads and is
// saved loads back to the same document.
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "app/xml/XmlDocument.h"
#include "fuzz/FuzzStore.h"
#include "quorl/core/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path input = fuzz::WriteInput("input.xml", data, size);
    XmlDocument document;
    if (!document.LoadFile(input)) {
        return 0;
    }
    // Walk the root and its first child as the file readers do.
    if (document.FindElement(L"profile") || document.FindElement(L"macro")) {
        document.ReadAttribute(L"name");
        if (document.EnterElement()) {
            document.FindElement(L"item");
            document.CurrentElementName();
            document.LeaveElement();
        }
    }
    const std::filesystem::path saved = fuzz::TemporaryFolder() + "saved.xml";
    if (!document.SaveFile(saved)) {
        return 0;
    }
    // Characters the declared encoding cannot hold are written as '?' and reported as lost:
    // that text is not expected back.
    if (document.Report().Contains(L"conversion_loss")) {
        return 0;
    }
    XmlDocument again;
    if (!again.LoadFile(saved)) {
        fuzz::Fail("a saved document does not load");
    }
    if (again.DocumentText() != document.DocumentText()) {
        std::fprintf(stderr, "%s\n",
                     fuzz::FirstDifference(Quorl::WideToUtf8(document.DocumentText()),
                                           Quorl::WideToUtf8(again.DocumentText()))
                         .c_str());
        fuzz::Fail("a saved document loads as another text");
    }
    return 0;
}
