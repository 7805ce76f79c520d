#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class XmlDocument;

// Helpers shared by the macro and profile files. Paths are carried as the system gives them
// (bytes that need not be UTF-8) and only turned into text to be shown.

// The path with ".xml" appended unless it already ends in ".xml" in any letter case.
std::filesystem::path WithXmlExtension(const std::filesystem::path& path);

// Whether a regular file exists at the path.
bool XmlFileExists(const std::filesystem::path& path);

// The path in double quotes for a message; bytes that are not UTF-8 show as U+FFFD.
std::wstring QuotedPath(const std::filesystem::path& path);

// Why a file was not loaded, as the end of a message that begins with the quoted path; empty
// when the document loaded.
std::wstring LoadProblem(const XmlDocument& document);

// Reads attributes of the current element of a document, keeping the first problem found, so
// a file can be checked whole before anything is stored.
class AttributeReader {
public:
    explicit AttributeReader(const XmlDocument& document) : document_(document) {}

    // Names the element in problems ("item 3 of keyitems").
    void SetContext(std::wstring context) { context_ = std::move(context); }

    // A decimal number in low..high. A missing (or empty) attribute gives whenMissing, or is a
    // problem when whenMissing is nullopt or outside the range.
    int Number(std::wstring_view name, int low, int high, std::optional<int> whenMissing);
    // The text without control characters; a problem when it is then longer than maxLength.
    std::wstring Text(std::wstring_view name, size_t maxLength);

    void Fail(std::wstring problem);
    // The context as the start of a problem ("item 3: "), empty without one.
    std::wstring Where() const { return context_.empty() ? std::wstring() : context_ + L": "; }
    bool Ok() const { return problem_.empty(); }
    const std::wstring& Problem() const { return problem_; }

private:
    const XmlDocument& document_;
    std::wstring context_;
    std::wstring problem_;
};
