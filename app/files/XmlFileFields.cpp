/*
 * Shared helpers for XML files: path checks, English failure texts with optional translation, and
 * validated attribute reads. FileWords::Say uses a pattern from the language lookup when it
 * returns one and otherwise keeps the English text; the other FileWords methods build file-level
 * messages through it. AttributeReader reads attributes of the current element and checks them
 * against ranges, steps or lengths. It records only the first failure, and after that its reads
 * return fallback values.
 */
#include "app/files/XmlFileFields.h"

#include <filesystem>

#include "app/lang/TextFormat.h"
#include "app/operations/ConfigValues.h"
#include "app/operations/NameText.h"
#include "app/xml/XmlDocument.h"
#include "quorl/core/Utf8.h"

// Compares the last four characters with ".xml", folding only ASCII capitals. So "Saved.XML" stays
// as it is, "p" becomes "p.xml", and "p.xml.bak" becomes "p.xml.bak.xml". The path is handled as
// the narrow native string.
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
    // The error_code overload keeps errors such as a failed status query from throwing; they count
    // as no file.
    return std::filesystem::is_regular_file(path, ignored);
}

std::wstring QuotedPath(const std::filesystem::path& path) {
    return L"\"" + Quorl::Utf8ToWide(path.native()) + L"\"";
}

// Returns the English suffix that follows the quoted path, or empty when the file loaded.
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

// A missing lookup or an empty pattern keeps the English text, so ids a language lacks still
// produce a message.
std::wstring FileWords::Say(int id, std::wstring english,
                            const std::vector<std::wstring>& args) const {
    const std::wstring pattern = text_ ? text_(id) : std::wstring();
    return pattern.empty() ? english : FormatText(pattern, args);
}

// With a lookup, the problem becomes the single argument of the nothing-imported pattern; if that
// pattern is empty, Say returns the problem unchanged.
std::wstring FileWords::Refusal(std::wstring problem) const {
    return text_ ? Say(FileWordId::kNothingImported, problem, {problem}) : problem;
}

std::wstring FileWords::Missing(const std::filesystem::path& path) const {
    const std::wstring quoted = QuotedPath(path);
    return Say(FileWordId::kDoesNotExist, quoted + L" does not exist", {quoted});
}

std::wstring FileWords::NotLoaded(const std::filesystem::path& path,
                                  const XmlDocument& document) const {
    const std::wstring quoted = QuotedPath(path);
    // The English sentence comes from LoadProblem for every status, so the switch only picks the
    // text id and its arguments; the too-large text also gets the size limit.
    const std::wstring english = quoted + LoadProblem(document);
    switch (document.LoadStatus()) {
        case XmlLoadStatus::kLoaded:
            return {};
        case XmlLoadStatus::kCannotOpen:
        case XmlLoadStatus::kReadFailed:
            return Say(FileWordId::kCannotRead, english, {quoted});
        case XmlLoadStatus::kTooLarge:
            return Say(FileWordId::kTooLarge, english,
                       {quoted, std::wstring(XmlDocument::kMaxFileSizeText)});
        case XmlLoadStatus::kIllFormed:
            break;
    }
    return Say(FileWordId::kNotXml, english, {quoted});
}

std::wstring FileWords::WrongRoot(const std::filesystem::path& path, std::wstring_view root,
                                  int textId) const {
    const std::wstring quoted = QuotedPath(path);
    return Say(textId,
               quoted + L" is not a " + std::wstring(root) + L" file (no \"" + std::wstring(root) +
                   L"\" root)",
               {quoted});
}

int AttributeReader::Number(std::wstring_view name, int low, int high,
                            std::optional<int> whenMissing) {
    // Once a failure is recorded, returns low without reading, and every failure path below also
    // returns low. An empty attribute takes whenMissing only if that default is itself in range;
    // otherwise it counts as missing. For example, dpi_count="6" with 1-5 records "\"dpi_count\"
    // must be 1-5 (not 6)".
    if (!Ok()) {
        return low;
    }
    const std::wstring text = document_.ReadAttribute(name);
    const std::wstring where = Where();
    const std::wstring quotedName = L"\"" + std::wstring(name) + L"\"";
    if (text.empty()) {
        if (!whenMissing || *whenMissing < low || *whenMissing > high) {
            Fail(FileWordId::kMissing, where + quotedName + L" is missing", {std::wstring(name)});
            return low;
        }
        return *whenMissing;
    }
    const std::optional<int> number = ParseDecimal(text);
    if (!number) {
        Fail(FileWordId::kNotNumber, where + quotedName + L" is not a number",
             {std::wstring(name)});
        return low;
    }
    if (*number < low || *number > high) {
        const std::wstring lowText = std::to_wstring(low), highText = std::to_wstring(high);
        Fail(
            FileWordId::kOutOfRange,
            where + quotedName + L" must be " + lowText + L"-" + highText + L" (not " + text + L")",
            {std::wstring(name), text, lowText, highText});
        return low;
    }
    return *number;
}

int AttributeReader::SteppedNumber(std::wstring_view name, int low, int high, int step) {
    // The range is checked first: a value outside low-high gets the range message, and Ok() then
    // skips the step check. Steps count from zero, not from low: with 100-12000 and 50, 150 passes
    // and 123 fails because 123 % 50 is 23.
    const int number = Number(name, low, high, std::nullopt);
    if (Ok() && number % step != 0) {
        const std::wstring text = std::to_wstring(number), lowText = std::to_wstring(low),
                           highText = std::to_wstring(high), stepText = std::to_wstring(step);
        Fail(FileWordId::kOutOfSteps,
             Where() + L"\"" + std::wstring(name) + L"\" must be " + lowText + L"-" + highText +
                 L" in steps of " + stepText + L" (not " + text + L")",
             {std::wstring(name), text, lowText, highText, stepText});
    }
    return number;
}

std::wstring AttributeReader::Text(std::wstring_view name, size_t maxLength) {
    // Control characters are removed before the length check, and the text is returned even when
    // it is too long; only the recorded failure marks it.
    std::wstring text = WithoutControlCharacters(document_.ReadAttribute(name));
    if (Ok() && text.size() > maxLength) {
        const std::wstring most = std::to_wstring(maxLength);
        Fail(FileWordId::kTooLong,
             Where() + L"\"" + std::wstring(name) + L"\" has at most " + most + L" characters",
             {std::wstring(name), most});
    }
    return text;
}

void AttributeReader::Fail(int textId, std::wstring english, std::vector<std::wstring> args) {
    if (!Ok()) {
        return;
    }
    // Where() becomes the patterns' first argument, matching the English texts, which also begin
    // with it.
    args.insert(args.begin(), Where());  // the texts' first place is the context
    Fail(words_.Say(textId, std::move(english), args));
}

void AttributeReader::Fail(std::wstring problem) {
    // Only an empty problem_ is replaced, so the first failure is the one reported; an empty
    // problem leaves room for a later one.
    if (problem_.empty()) {
        problem_ = std::move(problem);
    }
}
