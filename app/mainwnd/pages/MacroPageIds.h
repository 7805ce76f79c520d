/*
 * Control ids for the macro page, 132 to 173 with no gaps, and the items of its three pop-up
 * menus; MacroPage finds each control by these ids.
 */
#pragma once

#include "quorl/core/BaseTypes.h"

// The macro page's control ids, menu items and the item editor's kinds.
namespace MacroPageIds {

inline constexpr Quorl::UINT kBackground = 132, kCaption = 133, kTitle = 134;
inline constexpr Quorl::UINT kListArea = 135, kListTitle = 136, kListFrame = 137;
inline constexpr Quorl::UINT kMacros = 138, kNew = 139, kImport = 140, kExport = 141;
inline constexpr Quorl::UINT kItemsArea = 142, kItemsTitle = 143, kItemsFrame = 144;
inline constexpr Quorl::UINT kColumnFrame = 145;
// Three column ids in a row, so 147 and 148 are taken and the next free id is 149.
inline constexpr Quorl::UINT kFirstColumn = 146;  // 146-148
inline constexpr Quorl::UINT kItems = 149, kInsert = 150, kDeleteItem = 151;
inline constexpr Quorl::UINT kModesArea = 152, kEditorArea = 153, kRecord = 154;
inline constexpr Quorl::UINT kDelayTitle = 155, kNoDelays = 156, kRecordedDelays = 157;
inline constexpr Quorl::UINT kFixedDelay = 158, kModesFrame = 159, kFixedDelayField = 160;
inline constexpr Quorl::UINT kPlayTitle = 161, kPlayTitleTwin = 162;
inline constexpr Quorl::UINT kPlayWhileHeld = 163, kPlayToggle = 164, kPlayTimes = 165;
inline constexpr Quorl::UINT kRepeatField = 166, kEditorTitle = 167, kEditorClear = 168;
inline constexpr Quorl::UINT kEditorField = 169, kEditorButton = 170, kEditorLabel = 171;
inline constexpr Quorl::UINT kMoveUp = 172, kMoveDown = 173;

// Menu items: the macro menu, the insert menu, the item menu.
inline constexpr int kMenuCopy = 101, kMenuDelete = 102;
// The insert menu reuses 101 to 103 from the macro menu, so only the message a menu posts tells
// which menu a choice came from.
inline constexpr int kInsertKeyPair = 101, kInsertMousePair = 102, kInsertDelay = 103;
inline constexpr int kItemTop = 100, kItemUp = 101, kItemDown = 102, kItemBottom = 103;

}  // namespace MacroPageIds
