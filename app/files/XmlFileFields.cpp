#include "app/files/XmlFileFields.h"

#include <filesystem>

#include "app/operations/ConfigValues.h"
#include "app/operations/NameText.h"
#include "app/xml/XmlDocument.h"
#include "quorl/core/Utf8.h"

std::filesystem::path WithXmlExtension(const std::filesystem::path& path) {
    std::string result = path.native();
    constexpr std::string_view kExtension = ".xml";
    bool ends = result.size() >= kExtension.size();
    for (size_t i = 0; ends && i < kExtension.size(); ++i) {
        const char c = result[result.size() - kExtension.size() + i];
        ends = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == kExtension[i];
    }
    if (!ends) {
        result += kExtension;
    }
    return result;
}

bool XmlFileExists(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

std::wstring QuotedPath(const std::filesystem::path& path) {
    return L"\"" + Quorl::Utf8ToWide(path.native()) + L"\"";
}

std::wstring LoadProblem(const XmlDocument& document) {
    switch (document.LoadStatus()) {
        case XmlLoadStatus::kLoaded:
            return {};
        case XmlLoadStatus::kCannotOpen:
        case XmlLoadStatus::kReadFailed:
            return L" cannot be read";
        case XmlLoadStatus::kTooLarge:
            return L" is too large (an XML file may have at most " +
                   std::wstring(XmlDocument::kMaxFileSizeText) + L")";
        case XmlLoadStatus::kIllFormed:
            break;
    }
    return L" is not a well-formed XML file";
}

int AttributeReader::Number(std::wstring_view name, int low, int high,
                            std::optional<int> whenMissing) {
    if (!Ok()) {
        return low;
    }
    const std::wstring text = document_.ReadAttribute(name);
    const std::wstring where = context_.empty() ? std::wstring() : context_ + L": ";
    if (text.empty()) {
        if (!whenMissing || *whenMissing < low || *whenMissing > high) {
            Fail(where + L"\"" + std::wstring(name) + L"\" is missing");
            return low;
        }
        return *whenMissing;
    }
    const std::optional<int> number = ParseDecimal(text);
    if (!number) {
        Fail(where + L"\"" + std::wstring(name) + L"\" is not a number");
        return low;
    }
    if (*number < low || *number > high) {
        Fail(where + L"\"" + std::wstring(name) + L"\" must be " + std::to_wstring(low) + L"-" +
             std::to_wstring(high));
        return low;
    }
    return *number;
}

std::wstring AttributeReader::Text(std::wstring_view name, size_t maxLength) {
    std::wstring text = WithoutControlCharacters(document_.ReadAttribute(name));
    if (Ok() && text.size() > maxLength) {
        const std::wstring where = context_.empty() ? std::wstring() : context_ + L": ";
        Fail(where + L"\"" + std::wstring(name) + L"\" has at most " + std::to_wstring(maxLength) +
             L" characters");
    }
    return text;
}

void AttributeReader::Fail(std::wstring problem) {
    if (problem_.empty()) {
        problem_ = std::move(problem);
    }
}
