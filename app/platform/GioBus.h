#pragma once

#include <gio/gio.h>

#include <string>

// A D-Bus connection of our own (closing it takes everything of ours off the bus): to the bus
// at `address`, or to the standard bus `fallback` when the address is empty. Null, with the
// reason in `problem` when given, when none can be had.
GDBusConnection* OpenOwnBusConnection(const std::string& address, GBusType fallback,
                                      std::string* problem = nullptr);
