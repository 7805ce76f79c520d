/*
 * Fixes the control ids and client-area rectangles of the edits page, so the page that builds the
 * fields and the X test that clicks them agree. The ids run from 101 to 112, one per field. The
 * rectangles form a left group at x 20 … 360 and a right column at x 380 … 700. Each labelled
 * field has 40 pixels free above it, room for the 20-pixel label drawn there.
 */
#pragma once

// Where the edits page puts its fields, shared with its Xvfb test.
#include "quorl/core/BaseTypes.h"
#include "quorl/core/Geometry.h"

namespace Quorl::Gallery::EditsLayout {

inline constexpr UINT kHintId = 101;
inline constexpr UINT kNumberId = 102;
inline constexpr UINT kNumber2Id = 103;
inline constexpr UINT kSpinId = 104;
inline constexpr UINT kPasswordId = 105;
inline constexpr UINT kMultiId = 106;
inline constexpr UINT kRichId = 107;
inline constexpr UINT kEditExId = 108;
inline constexpr UINT kDisabledId = 109;
inline constexpr UINT kReadOnlyId = 110;
inline constexpr UINT kSpinEditId = 111;
inline constexpr UINT kLogonId = 112;

inline const CRect kHint(20, 40, 320, 70);
inline const CRect kNumber(20, 110, 170, 140);
inline const CRect kNumber2(190, 110, 260, 140);
inline const CRect kSpin(280, 112, 360, 138);
inline const CRect kPassword(20, 180, 320, 210);
inline const CRect kMulti(20, 250, 320, 350);
inline const CRect kRich(380, 40, 700, 170);
inline const CRect kEditEx(380, 210, 700, 240);
inline const CRect kDisabled(380, 280, 700, 310);
inline const CRect kReadOnly(380, 350, 700, 380);
inline const CRect kSpinEdit(20, 390, 140, 416);
inline const CRect kLogon(160, 385, 320, 425);

}  // namespace Quorl::Gallery::EditsLayout
