#pragma once

#include "quorl/core/MControlFont.h"

namespace Quorl {

// Static text over what lies beneath it. One line by default, placed by the two alignments
// and cut with an ellipsis at a word when too long; multi-line text wraps at words and is
// centred as a block. It is created disabled: a label takes no input.
class MText : public MControlFont {
public:
    void DescribeAccessible(AccessibleInfo& info) override;
    MText(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible);

    void DrawControl(Canvas& target, CRect clip) override;

    void EnableMultiLine(BOOL multiLine);
    BOOL IsMultiLine() const { return m_multiLine; }

private:
    BOOL m_multiLine = 0;
};

}  // namespace Quorl
