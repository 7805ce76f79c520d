#pragma once

#include <optional>

#include "quorl/core/BaseTypes.h"

namespace Quorl {

// The row a list's key moves to among count rows from current (-1 for none): Up and Down one
// row (Up from none goes to the last), Home and End the ends. Empty for any other key, a
// modifier or no rows.
std::optional<int> ListKeyRow(UINT key, UINT modifier, int current, int count);

// The keys that open a row's menu, as a right click or its "more" button does: the Menu key,
// or Shift+F10.
bool OpensRowMenu(UINT key, UINT modifier);

}  // namespace Quorl
