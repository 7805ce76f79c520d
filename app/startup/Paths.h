#pragma once

#include <string>
#include <string_view>

// The folder of the running program, with a trailing '/'.
std::wstring GetModuleFolder();

// The folder of skins/, language/, config.xml and device/, with a trailing '/': $TALVANE_DATA_DIR
// when set, else the program's own folder when config.xml lies there (the build tree), else the
// installed data folder (<prefix>/share/talvane/).
std::wstring GetProgramDataFolder();

// GetProgramDataFolder's choice from its parts: `chosen` ($TALVANE_DATA_DIR, may be null),
// the program's folder and the installed data folder.
std::wstring ChooseProgramDataFolder(const char* chosen, const std::wstring& programFolder,
                                     const std::string& installedFolder);

// The per-user data folder "$XDG_DATA_HOME/Talvane/", with a trailing '/'. It holds db/ and
// macro_flash.dat. Empty prefix when no home folder is known.
std::wstring GetDataFolder();

// Creates the folder and its missing parents; true when the folder exists afterwards.
bool CreateFolderPath(std::wstring_view path);

constexpr const wchar_t* kProductName = L"Talvane";
