#pragma once

#include <filesystem>

#include "app/buttonfunctions/ButtonFunctions.h"
#include "app/operations/PageResult.h"

class DeviceDataDB;

// The profile file: a profile's button functions, lighting, DPI and performance values as
// XML (root "profile"), the form the profile dialog exports and imports.

struct ProfileFileOptions {
    // The model has lighting: the file carries "Lightitems" and import applies them.
    bool withLighting = true;
    // Import gives the profile the file's name (the profile dialog keeps the profile's own).
    bool applyName = false;
    // The language's texts for a refused import's message (the window's); English without.
    LangTextLookup text;
};

// Writes the profile to path, with ".xml" appended unless the path ends in it (any letter
// case); result.path is the file written.
PageResult ExportProfileFile(DeviceDataDB& db, int profile, const std::filesystem::path& path,
                             const ProfileFileOptions& options = {});

// Reads a profile file into the profile: its button records are replaced by the file's, its
// lighting, DPI and performance values take the file's; tasks 5 and 9 for it when it is the
// active profile (task 5 leaves out the DPI level count). A macro button binds this store's macro
// of the name the file gives ("macro_desc"), not the file's id, which belongs to another store;
// without such a macro the button keeps its default and result.message says so. Files that are
// not XML, have another root, lack "profileinfo" or hold values the program would not send (a
// DPI level outside 100-12000 or off its steps of 50, an active DPI level past the count) are
// refused with a message that names the value, and nothing is stored.
PageResult ImportProfileFile(DeviceDataDB& db, const std::filesystem::path& path, int profile,
                             const ProfileFileOptions& options = {});
