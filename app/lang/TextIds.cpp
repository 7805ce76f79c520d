/*
 * Holds the table of language-file text id ranges the program reads, each with a note of where its
 * texts appear, and hands it out either as the ranges themselves or expanded into every single id.
 */
#include "app/lang/TextIds.h"

namespace {

// Both ends of each entry are inclusive, so {5, 7} stands for ids 5, 6 and 7; the entries run in
// ascending order without overlaps, which is what makes TextIdsInUse's result ascending.
const TextIdRange kRanges[] = {
    {2, 2, "About window footer"},
    {5, 7, "tooltips of the close, minimise and maximise buttons; About window close"},
    {11, 12, "button that opens a panel; tray menu exit"},
    {16, 16, "About window firmware version caption"},
    {20, 20, "message box single button"},
    {23, 23, "message box confirm button"},
    {25, 27, "message box cancel button; import, export"},
    {30, 32, "delete, copy, paste"},
    {36, 36, "cut"},
    {38, 39, "apply, insert"},
    {50, 57, "connection states, Bluetooth message, not-connected message"},
    {61, 61, "profile word and Bluetooth message title"},
    {70, 76, "system button and tab texts"},
    {100, 177, "button page: titles, kind labels, function names, panels, messages, button names"},
    {180, 187, "button names of the shipped device descriptions"},
    {250, 260, "DPI page and polling rate"},
    {265, 276, "lighting page"},
    {280, 286, "lighting effect names"},
    {350, 405, "macro page, menus and messages"},
    {500, 548, "performance page and pointer settings"},
    {550, 559, "system page"},
    {570, 580, "system page messages and the common message-box title"},
    {581, 582, "profile file import and export failures"},
    {600, 621, "refusals a person can cause: file names, imported values, keys, names"},
    {640, 647, "tray menu and tip, desktop notifications and their switch"},
    {650, 651, "the window closed without a tray: the notification that Talvane keeps running"},
    {660, 671, "store and config.xml failures: the window's message and message boxes"},
    {680, 680, "DPI page refusal: Apply on a level beyond the levels in use"},
    {700, 700, "key capture field's tooltip: how the keyboard leaves it"},
    {730, 739,
     "names read by assistive technology: the macro menu, the lighting presets, the "
     "model list"},
    {760, 761, "a macro step's press and release as assistive technology reads them"},
    {780, 793,
     "profiles by application: the rules file set aside, the system page's section, its "
     "refusals, the rule that chose the profile"},
    {794, 796, "the file dialogs' filters: a profile, one macro, macros"},
};

}  // namespace

// The span views the static table itself, so it stays valid for the whole run.
std::span<const TextIdRange> TextIdRanges() {
    return kRanges;
}

// Expands each range in table order: the first two entries give 2, 5, 6, 7, skipping the ids
// between ranges and repeating none while ranges do not overlap.
std::vector<int> TextIdsInUse() {
    std::vector<int> ids;
    for (const TextIdRange& range : kRanges) {
        for (int id = range.first; id <= range.last; ++id) {
            ids.push_back(id);
        }
    }
    return ids;
}
