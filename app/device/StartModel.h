#pragma once

#include <cstdint>

#include "app/devicedesc/DeviceList.h"

class HidBackend;

// The model the program starts with: the only known model whose interfaces are attached, so
// that a person who plugged in the other mouse need not switch by hand; else (none or several
// attached, or no back end) the stored choice while the list still holds it, else the list's
// first model; 0 for an empty list.
int32_t ChooseStartModel(const DeviceList& devices, HidBackend* backend, int32_t storedType);
