#pragma once

#include <optional>
#include <string>

#include "app/platform/Autostart.h"

// The per-user settings that live outside the model databases: the interface language and the
// last selected model, in "$XDG_CONFIG_HOME/Talvane/settings.ini", section [Talvane], as
// decimal text. Failures are silent.

// "LCID"; 0 when absent or not a number. A missing file is created (then 0); a file that
// cannot be read or created gives 2052.
int ReadLanguageCode();
// Writes "LCID" only when the settings file exists; it is not created here.
void WriteLanguageCode(int code);
// "DeviceType"; 0 when absent or when the file cannot be read; never creates the file.
int ReadDeviceType();
void WriteDeviceType(int type);

// Any other number of the section, for settings of their own (the pointer settings the desktop
// does not keep); nothing when absent. The writer creates the file when it is missing.
std::optional<int> ReadSettingsNumber(const wchar_t* key);
bool WriteSettingsNumber(const wchar_t* key, int value);

// The settings file's path.
std::string SettingsFilePath();

// The number a decimal text starts with (after blanks and a sign), 0 when it starts with none.
int LeadingDecimal(const std::wstring& text);
