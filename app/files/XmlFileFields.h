#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/buttonfunctions/ButtonFunctions.h"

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

// The words of a file's problems: with a language lookup, the language file's texts (the
// window shows them); without one, English (talvane-cli, the traces).
class FileWords {
public:
    explicit FileWords(LangTextLookup text = {}) : text_(std::move(text)) {}

    // The language text id filled with args, or the English words when there is no lookup or
    // no such text.
    std::wstring Say(int id, std::wstring english, const std::vector<std::wstring>& args) const;
    // A refusal of the whole file: "Nothing was imported: " and the problem, in the language;
    // the English problem as it stands.
    std::wstring Refusal(std::wstring problem) const;
    // The file-level problems.
    std::wstring Missing(const std::filesystem::path& path) const;
    std::wstring NotLoaded(const std::filesystem::path& path, const XmlDocument& document) const;
    std::wstring WrongRoot(const std::filesystem::path& path, std::wstring_view root,
                           int textId) const;

private:
    LangTextLookup text_;
};

// Text ids of FileWords and of the readers below (the language files' file block).
namespace FileWordId {
constexpr int kNothingImported = 603, kDoesNotExist = 604, kCannotRead = 605, kTooLarge = 606,
              kNotXml = 607, kNotProfile = 608, kNotMacro = 609, kMissing = 610, kNotNumber = 611,
              kOutOfRange = 612, kOutOfSteps = 613, kTooLong = 614, kActiveLevel = 615,
              kTooManySteps = 620, kNotKeyCode = 621;
}  // namespace FileWordId

// Reads attributes of the current element of a document, keeping the first problem found, so
// a file can be checked whole before anything is stored.
class AttributeReader {
public:
    explicit AttributeReader(const XmlDocument& document, FileWords words = FileWords())
        : document_(document), words_(std::move(words)) {}

    // Names the element in problems ("item 3 of keyitems").
    void SetContext(std::wstring context) { context_ = std::move(context); }

    // A decimal number in low..high. A missing (or empty) attribute gives whenMissing, or is a
    // problem when whenMissing is nullopt or outside the range.
    int Number(std::wstring_view name, int low, int high, std::optional<int> whenMissing);
    // The same in steps of `step` from 0, as the DPI levels are.
    int SteppedNumber(std::wstring_view name, int low, int high, int step);
    // The text without control characters; a problem when it is then longer than maxLength.
    std::wstring Text(std::wstring_view name, size_t maxLength);

    void Fail(std::wstring problem);
    // Fails with a text of FileWordId filled with the context and args (english likewise).
    void Fail(int textId, std::wstring english, std::vector<std::wstring> args);
    // The context as the start of a problem ("item 3: "), empty without one.
    std::wstring Where() const { return context_.empty() ? std::wstring() : context_ + L": "; }
    bool Ok() const { return problem_.empty(); }
    const std::wstring& Problem() const { return problem_; }

private:
    const XmlDocument& document_;
    FileWords words_;
    std::wstring context_;
    std::wstring problem_;
};
