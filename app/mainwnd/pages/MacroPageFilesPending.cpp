/*
 * Export and Import here return at once, leaving the store and files untouched.
 */
#include "app/mainwnd/pages/MacroPage.h"
void MacroPage::Export() {}
void MacroPage::Import() {}
