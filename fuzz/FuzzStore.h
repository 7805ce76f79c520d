#pragma once

// A model store in a temporary data folder for the fuzz targets, opened once per process, and a
// snapshot of every row so a target can tell what an input stored.
#include <cstddef>
#include <cstdint>
#include <string>

class DeviceDataDB;

namespace fuzz {

// The process's store with the five default profiles, profile 1 active.
DeviceDataDB& TemporaryStore();
// The folder the store lives in, with a trailing '/'.
const std::string& TemporaryFolder();
// Every row of every table of the store, in row order.
std::string StoreSnapshot(DeviceDataDB& db);
// What the rows say, without their row ids and in sorted order: the same for two stores that
// hold the same settings however their rows were written.
std::string StoreContents(DeviceDataDB& db);
// The first line where two snapshots differ, both sides, for the failure message.
std::string FirstDifference(const std::string& before, const std::string& after);
// Says which rule an input broke and ends the run, so libFuzzer keeps the input.
[[noreturn]] void Fail(const char* why);
// Writes bytes to a file of the temporary folder and returns its path.
std::string WriteInput(const char* name, const uint8_t* data, size_t size);

}  // namespace fuzz
