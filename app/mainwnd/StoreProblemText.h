#pragma once

#include <string>
#include <string_view>

#include "app/store/DeviceDataDB.h"

// What the window says when its store or its list of models fails, in the interface language:
// the text ids of those messages and the messages with the file named.
namespace StoreTexts {
inline constexpr int kWithoutStore = 660;
inline constexpr int kNotStored = 669;
inline constexpr int kStoreCreatedAgain = 670;
inline constexpr int kNoModels = 671;
}  // namespace StoreTexts

// Empty when the store is open; else that the window runs without it, its file and the cause.
std::wstring StoreProblemText(const DeviceDataDB& store);
// A text that names the file on a line of its own.
std::wstring TextWithPath(int textId, std::string_view utf8Path);
