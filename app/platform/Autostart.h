#pragma once

#include <string>

// Start at log-on through the XDG autostart entry "$XDG_CONFIG_HOME/autostart/Talvane.desktop",
// which runs this very program file with "-hide": by its name when PATH leads to it.
void SetAutostart(bool on);
// True when the entry exists and is not marked Hidden=true.
bool IsAutostartOn();

std::string AutostartEntryPath();
// The Exec value for a program path: the path quoted and escaped as desktop entries need,
// followed by " -hide".
std::string AutostartExecLine(const std::string& programPath);
// The Exec value for this program: "talvane -hide" when a folder of searchPath (PATH's form)
// holds a "talvane" that is the program file itself, else AutostartExecLine's.
std::string AutostartCommand(const std::string& programPath, const std::string& searchPath);
