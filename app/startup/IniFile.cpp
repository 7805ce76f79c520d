/*
 * Reads and writes INI text as an ordered list of sections, each holding ordered key/value
 * entries. Parse turns UTF-8 bytes, with an optional byte-order mark, into that list. Find and Set
 * match section and key names without regard to ASCII case, and Serialize writes the list back in
 * its order. A read-change-write therefore keeps the entries it does not touch, but drops comment
 * lines, blank lines and lines without '='. WriteFileAtomically stores text through a locked
 * temporary file that is renamed over the target. ReadIniString reads one value from a file and
 * gives empty text on any failure.
 */
#include "app/startup/IniFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "quorl/core/Utf8.h"

namespace {

// ReadIniString cuts every value it returns to at most this many characters.
constexpr size_t kMaxValueCharacters = 259;

std::wstring_view Trim(std::wstring_view text) {
    // The carriage return counts as a blank, so a line of a CRLF file loses its '\r' along with
    // its trailing spaces.
    const auto isBlank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r'; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Only A–Z are folded to lower case; every other character, non-ASCII letters included, must match
// exactly, and texts of different lengths never match.
bool EqualNoCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        wchar_t x = a[i], y = b[i];
        if (x >= L'A' && x <= L'Z')
            x += 32;
        if (y >= L'A' && y <= L'Z')
            y += 32;
        if (x != y) {
            return false;
        }
    }
    return true;
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view utf8) {
    // The byte-order mark is dropped before conversion so that it does not become part of the
    // first line.
    if (utf8.starts_with("\xEF\xBB\xBF")) {
        utf8.remove_prefix(3);
    }
    const std::wstring text = Quorl::Utf8ToWide(utf8);
    IniDocument document;
    Section* current = nullptr;
    size_t start = 0;
    // The loop uses <= so a last line without '\n' is still read. Text that ends in '\n' gives one
    // final empty line, which is skipped. start = end + 1 then passes the end of the text and ends
    // the loop.
    while (start <= text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) {
            end = text.size();
        }
        const std::wstring_view line = Trim(std::wstring_view(text).substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == L';') {
            continue;
        }
        // The name is the trimmed text between '[' and the first ']', or the rest of the line when
        // no ']' follows. For example, "[ Talvane ]x" gives "Talvane". A repeated header adds a
        // second section with the same name.
        if (line.front() == L'[') {
            const size_t close = line.find(L']');
            const std::wstring_view name = Trim(
                line.substr(1, close == std::wstring_view::npos ? line.size() - 1 : close - 1));
            document.sections_.push_back(Section{std::wstring(name), {}});
            // current is taken again after every push_back, because growing sections_ can move its
            // elements.
            current = &document.sections_.back();
            continue;
        }
        const size_t equals = line.find(L'=');
        // Key lines that come before any section header, or that have no '=', are dropped.
        if (current == nullptr || equals == std::wstring_view::npos) {
            continue;
        }
        std::wstring_view value = Trim(line.substr(equals + 1));
        // A value in matching quotes loses them, as the private-profile reader does.
        if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        // The key is trimmed too. Duplicate keys are kept as separate entries, and Find and Set
        // use the first of them.
        current->entries.push_back(
            Entry{std::wstring(Trim(line.substr(0, equals))), std::wstring(value)});
    }
    return document;
}

// Every section gets a header, even an empty one. Values are written as key=value without quotes,
// so a value read from "'x'" is written back as x.
std::string IniDocument::Serialize() const {
    std::wstring text;
    for (const Section& section : sections_) {
        text += L"[" + section.name + L"]\n";
        for (const Entry& entry : section.entries) {
            text += entry.key + L"=" + entry.value + L"\n";
        }
    }
    return Quorl::WideToUtf8(text);
}

// The search goes through every section of that name in order and returns the first matching key.
// The pointer points into this document and stays valid only while the document is neither changed
// nor destroyed.
const std::wstring* IniDocument::Find(std::wstring_view section, std::wstring_view key) const {
    for (const Section& s : sections_) {
        if (!EqualNoCase(s.name, section)) {
            continue;
        }
        for (const Entry& entry : s.entries) {
            if (EqualNoCase(entry.key, key)) {
                return &entry.value;
            }
        }
    }
    return nullptr;
}

// Only the first section with a matching name is used. A matching key keeps its stored spelling
// and gets the new value; a new key is appended to that section; a missing section is added at the
// end with the one entry.
void IniDocument::Set(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
    for (Section& s : sections_) {
        if (!EqualNoCase(s.name, section)) {
            continue;
        }
        for (Entry& entry : s.entries) {
            if (EqualNoCase(entry.key, key)) {
                entry.value = value;
                return;
            }
        }
        s.entries.push_back(Entry{std::wstring(key), std::wstring(value)});
        return;
    }
    sections_.push_back(
        Section{std::wstring(section), {Entry{std::wstring(key), std::wstring(value)}}});
}

// The result is false when the file cannot be opened or a read error sets badbit. In both cases
// contents is left as it was.
bool ReadWholeFile(const std::string& path, std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        return false;
    }
    contents = buffer.str();
    return true;
}

namespace {

// Temporary files of path that a killed write left behind. A write in progress holds a lock
// on its file, which ends with its process, so only the leftovers of dead writers go.
void RemoveLeftoverTemporaries(const std::string& path) {
    const std::filesystem::path target(path);
    // For "settings.ini" the prefix is "settings.ini.tmp-". This is exactly the form the mkstemp
    // pattern below produces, so other files' temporaries never match.
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code ec;
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // With the error_code overload, an unreadable folder yields no entries instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        // O_NOFOLLOW makes the open fail on a symlink named like a temporary, so such an entry is
        // skipped rather than followed.
        const int fd = open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        // With LOCK_NB, a lock held by a running writer makes flock fail at once and that file
        // stays. Success means no one holds the file, so it is removed while this lock is held.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            unlink(entry.path().c_str());
        }
        close(fd);
    }
}

}  // namespace

// Order of steps: clear old temporaries, create a new one, lock it, write, set its mode, sync,
// close, then rename over the target. Any failure removes the temporary and leaves the target as
// it was.
bool WriteFileAtomically(const std::string& path, std::string_view contents) {
    RemoveLeftoverTemporaries(path);
    const std::string temporary = path + ".tmp-XXXXXX";
    std::string name = temporary;
    // mkstemp replaces the six X's in name in place. The temporary lies beside the target, so the
    // rename stays inside one filesystem and swaps the whole file at once.
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        return false;
    }
    // Marks the file as being written, so that another writer's clean-up leaves it alone.
    flock(fd, LOCK_EX);
    bool written = true;
    // write may store fewer bytes than asked, so the loop advances done until every byte is
    // written or a call returns 0 or -1.
    for (size_t done = 0; written && done < contents.size();) {
        const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
        written = n > 0;
        done += written ? static_cast<size_t>(n) : 0;
    }
    // mkstemp creates the file with mode 0600; fchmod gives the final file 0644 before it takes
    // the target's name.
    fchmod(fd, 0644);
    // The sync comes before the rename so the new contents are on disk before the name points at
    // them. Each step is combined with the earlier result, so any single failure counts.
    written = fsync(fd) == 0 && written;
    written = close(fd) == 0 && written;
    if (!written || std::rename(name.c_str(), path.c_str()) != 0) {
        unlink(name.c_str());
        return false;
    }
    return true;
}

// A missing file, section or key all give empty text, so a caller cannot tell an empty value from
// an absent one.
std::wstring ReadIniString(std::wstring_view section, std::wstring_view key,
                           std::wstring_view file) {
    std::string contents;
    if (!ReadWholeFile(Quorl::WideToUtf8(file), contents)) {
        return {};
    }
    const IniDocument document = IniDocument::Parse(contents);
    const std::wstring* value = document.Find(section, key);
    if (value == nullptr) {
        return {};
    }
    return value->substr(0, kMaxValueCharacters);
}
