/*
 * Wraps a GTK widget as a NativeEdit floating over a GtkOverlay: a single-line edit is a frameless
 * GtkEntry, and a multi-line edit is a GtkTextView inside a scrolled window. SetRect stores the
 * wanted rectangle on the outer widget, and the overlay's get-child-position handler, PlaceChild,
 * reads it back, so the owner decides placement. Typed and pasted text passes through insert-text
 * handlers that run Filter, which applies the accept, digits-only and limit settings; text set by
 * SetText bypasses Filter through the fromCode_ flag. Widget signals for changes, Enter, Tab,
 * Escape, focus loss and the context menu are forwarded to the listener. If GTK destroys the
 * widget first, OnDestroyed clears the pointers and each method that checks outer_ does nothing
 * from then on.
 */
#include "quorl/platform/GtkEdit.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "quorl/core/Utf8.h"
#include "quorl/platform/EditInput.h"

namespace Quorl {

namespace {

// Each outer widget carries a heap CRect under this key; the widget owns it and frees it through
// the destroy notify, and PlaceChild reads it.
constexpr const char* kRectKey = "quorl-edit-rect";

// Overlay children are placed where their edit says, not where GTK would put them.
gboolean PlaceChild(GtkOverlay*, GtkWidget* child, GdkRectangle* allocation, gpointer) {
    // Overlay children that were not made here have no rect, and returning FALSE lets GTK place
    // them as usual.
    auto* rect = static_cast<CRect*>(g_object_get_data(G_OBJECT(child), kRectKey));
    if (!rect) {
        return FALSE;
    }
    allocation->x = rect->left;
    allocation->y = rect->top;
    // An empty rect still gets a 1x1 allocation; for example, left 10 and right 10 give width 0,
    // which becomes 1.
    allocation->width = std::max(1, rect->Width());
    allocation->height = std::max(1, rect->Height());
    return TRUE;
}

// The low byte is red, the next is green and the third is blue; for example, 0x00FF8000 gives
// "#0080ff".
std::string CssColour(DWORD colorref) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colorref & 0xFF, (colorref >> 8) & 0xFF,
                  (colorref >> 16) & 0xFF);
    return text;
}

// Backslash-escapes quotes and backslashes and drops newlines, so a face name cannot end the CSS
// string early; for example, a"b becomes "a\"b".
std::string CssQuoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        if (c != '\n') {
            out += c;
        }
    }
    return out + "\"";
}

class GtkNativeEdit : public NativeEdit {
public:
    GtkNativeEdit(GtkOverlay* overlay, const NativeEditStyle& style, NativeEditListener* listener)
        : style_(style), listener_(listener) {
        // Each edit gets a distinct widget name, so ApplyStyle's #name selector styles only this
        // widget; the counter is atomic, so edits created on different threads still get different
        // numbers.
        static std::atomic<int> counter{0};
        name_ = "quorl-edit-" + std::to_string(++counter);
        if (style.multiLine) {
            text_ = gtk_text_view_new();
            gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(text_), GTK_WRAP_WORD_CHAR);
            gtk_text_view_set_justification(GTK_TEXT_VIEW(text_),
                                            style.align == EditAlign::Center  ? GTK_JUSTIFY_CENTER
                                            : style.align == EditAlign::Right ? GTK_JUSTIFY_RIGHT
                                                                              : GTK_JUSTIFY_LEFT);
            // No horizontal scrollbar, because the text wraps; a vertical one appears only when
            // needed.
            outer_ = gtk_scrolled_window_new(nullptr, nullptr);
            gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(outer_), GTK_POLICY_NEVER,
                                           GTK_POLICY_AUTOMATIC);
            gtk_container_add(GTK_CONTAINER(outer_), text_);
            GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(text_));
            // A multi-line edit takes its change and insert signals from the buffer, not from the
            // view.
            g_signal_connect(buffer, "changed", G_CALLBACK(OnChanged), this);
            g_signal_connect(buffer, "insert-text", G_CALLBACK(OnBufferInsert), this);
        } else {
            text_ = gtk_entry_new();
            // Here the entry is both outer_ and text_, so calls on either pointer reach the same
            // widget.
            outer_ = text_;
            gtk_entry_set_has_frame(GTK_ENTRY(text_), FALSE);
            gtk_entry_set_alignment(GTK_ENTRY(text_), style.align == EditAlign::Center  ? 0.5f
                                                      : style.align == EditAlign::Right ? 1.0f
                                                                                        : 0.0f);
            g_signal_connect(text_, "changed", G_CALLBACK(OnChanged), this);
            g_signal_connect(text_, "insert-text", G_CALLBACK(OnEntryInsert), this);
            // Only the entry reports Enter to the listener through activate.
            g_signal_connect(text_, "activate", G_CALLBACK(OnActivate), this);
        }
        gtk_widget_set_name(text_, name_.c_str());
        g_signal_connect(text_, "focus-out-event", G_CALLBACK(OnFocusOut), this);
        g_signal_connect(text_, "key-press-event", G_CALLBACK(OnKeyPress), this);
        g_signal_connect(text_, "populate-popup", G_CALLBACK(OnPopulatePopup), this);
        g_signal_connect(outer_, "destroy", G_CALLBACK(OnDestroyed), this);
        // Starts with an empty rect until the first SetRect.
        g_object_set_data_full(G_OBJECT(outer_), kRectKey, new CRect(),
                               [](gpointer p) { delete static_cast<CRect*>(p); });
        css_ = gtk_css_provider_new();
        // Application priority lets the per-edit rule override the theme.
        gtk_style_context_add_provider(gtk_widget_get_style_context(text_),
                                       GTK_STYLE_PROVIDER(css_),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        ApplyStyle();
        // The get-child-position handler is connected once per overlay, however many edits it
        // holds; the data flag records that it is already connected.
        if (!g_object_get_data(G_OBJECT(overlay), "quorl-placer")) {
            g_signal_connect(overlay, "get-child-position", G_CALLBACK(PlaceChild), nullptr);
            g_object_set_data(G_OBJECT(overlay), "quorl-placer", GINT_TO_POINTER(1));
        }
        // Shows the inner children now, then hides the edit itself; no_show_all keeps a later
        // show_all on the host window from revealing the edit, so only Show decides.
        gtk_widget_show_all(outer_);
        gtk_widget_hide(outer_);
        gtk_widget_set_no_show_all(outer_, TRUE);
        gtk_overlay_add_overlay(overlay, outer_);
    }

    ~GtkNativeEdit() override {
        if (outer_) {
            // Disconnecting every handler that carries this before destroying the widget keeps
            // OnDestroyed, focus-out and change callbacks from reaching an object that is being
            // torn down.
            g_signal_handlers_disconnect_matched(outer_, G_SIGNAL_MATCH_DATA, 0, 0, nullptr,
                                                 nullptr, this);
            g_signal_handlers_disconnect_matched(text_, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                                 this);
            if (style_.multiLine) {
                g_signal_handlers_disconnect_matched(gtk_text_view_get_buffer(GTK_TEXT_VIEW(text_)),
                                                     G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                                     this);
            }
            gtk_widget_destroy(outer_);
        }
        // The provider reference from gtk_css_provider_new belongs to the edit, so it is released
        // even when the widget went first.
        g_object_unref(css_);
    }

    void SetRect(const CRect& rect) override {
        // Stored even without a widget, so GetRect still answers.
        rect_ = rect;
        if (!outer_) {
            return;
        }
        *static_cast<CRect*>(g_object_get_data(G_OBJECT(outer_), kRectKey)) = rect;
        // The size request plus a queued resize make the overlay reallocate, which calls
        // PlaceChild again with the new rect.
        gtk_widget_set_size_request(outer_, std::max(1, rect.Width()), std::max(1, rect.Height()));
        gtk_widget_queue_resize(outer_);
    }
    CRect GetRect() const override { return rect_; }

    void Show(bool show) override {
        if (outer_) {
            // A pop-up's edit never receives real focus events, so hiding it while it holds the
            // focus sends a synthetic focus-out so it stops drawing its caret.
            if (!show && InPopup() && gtk_widget_has_focus(text_)) {
                SendFocusChange(false);
            }
            gtk_widget_set_visible(outer_, show);
        }
    }
    bool IsVisible() const override { return outer_ && gtk_widget_get_visible(outer_); }

    void Focus() override {
        if (outer_ && gtk_widget_get_visible(outer_)) {
            // An entry taking the focus would select its whole text; the owner has placed the
            // caret already (at the end of the text, so typing adds to it).
            if (GTK_IS_ENTRY(text_)) {
                gtk_entry_grab_focus_without_selecting(GTK_ENTRY(text_));
            } else {
                gtk_widget_grab_focus(text_);
            }
            // A pop-up never has the keyboard: its owner hands the keys on (GtkPlatform's
            // OnKey), and the edit is told that it has the focus, so that it shows its caret.
            if (InPopup() && !gtk_widget_has_focus(text_)) {
                SendFocusChange(true);
            }
        }
    }
    bool HasFocus() const override {
        if (!outer_) {
            return false;
        }
        GtkWidget* toplevel = gtk_widget_get_toplevel(text_);
        // Needs both widget focus and an active toplevel; pop-up windows are never active, so for
        // them widget focus is enough.
        return gtk_widget_has_focus(text_) && GTK_IS_WINDOW(toplevel) &&
               (gtk_window_is_active(GTK_WINDOW(toplevel)) || InPopup());
    }

    void SetText(const std::wstring& text) override {
        if (!outer_) {
            return;
        }
        // A limit of 0 means no limit; otherwise the text is cut in wchar_t units, so limit 5
        // turns "abcdefg" into "abcde".
        std::wstring cut = limit_ > 0 && static_cast<int>(text.size()) > limit_
                               ? text.substr(0, static_cast<std::size_t>(limit_))
                               : text;
        std::string utf8 = WideToUtf8(cut);
        // While this flag is set, Filter returns inserted text unchanged; the changed signal still
        // reaches OnEditChanged.
        fromCode_ = true;
        if (style_.multiLine) {
            gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(text_)), utf8.c_str(),
                                     -1);
        } else {
            gtk_entry_set_text(GTK_ENTRY(text_), utf8.c_str());
        }
        fromCode_ = false;
    }

    std::wstring GetText() const override {
        if (!outer_) {
            return {};
        }
        if (style_.multiLine) {
            GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(text_));
            GtkTextIter start, end;
            gtk_text_buffer_get_bounds(buffer, &start, &end);
            gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
            std::wstring result = Utf8ToWide(text);
            g_free(text);
            return result;
        }
        return Utf8ToWide(gtk_entry_get_text(GTK_ENTRY(text_)));
    }

    void SetSelection(int start, int end) override {
        if (!outer_) {
            return;
        }
        if (style_.multiLine) {
            GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(text_));
            GtkTextIter from, to;
            gtk_text_buffer_get_iter_at_offset(buffer, &from, start);
            gtk_text_buffer_get_iter_at_offset(buffer, &to, end);
            // The insert mark goes to end and the bound to start, so the caret lands at the end of
            // the selection.
            gtk_text_buffer_select_range(buffer, &to, &from);
        } else {
            gtk_editable_select_region(GTK_EDITABLE(text_), start, end);
        }
    }

    void SetFont(const std::wstring& face, int pixelSize, bool bold, bool italic) override {
        // An empty face leaves the theme's family, and a size of 0 leaves the theme's size (see
        // ApplyStyle).
        face_ = WideToUtf8(face);
        size_ = pixelSize;
        bold_ = bold;
        italic_ = italic;
        ApplyStyle();
    }

    void SetColours(DWORD text, DWORD background) override {
        textColour_ = text;
        backColour_ = background;
        ApplyStyle();
    }

    void SetLimit(int characters) override {
        // A negative count clamps to 0, which means no limit; the entry enforces its limit
        // natively, and the text view relies on Filter.
        limit_ = std::max(0, characters);
        if (outer_ && !style_.multiLine) {
            gtk_entry_set_max_length(GTK_ENTRY(text_), limit_);
        }
    }
    int GetLimit() const override { return limit_; }

    void SetPasswordChar(wchar_t ch) override {
        if (outer_ && !style_.multiLine) {
            // A zero character shows the text plainly; any other character masks it. Multi-line
            // edits ignore this.
            gtk_entry_set_visibility(GTK_ENTRY(text_), ch == 0);
            if (ch != 0) {
                gtk_entry_set_invisible_char(GTK_ENTRY(text_), static_cast<gunichar>(ch));
            }
        }
    }

    void SetReadOnly(bool readOnly) override {
        if (!outer_) {
            return;
        }
        if (style_.multiLine) {
            gtk_text_view_set_editable(GTK_TEXT_VIEW(text_), !readOnly);
        } else {
            gtk_editable_set_editable(GTK_EDITABLE(text_), !readOnly);
        }
    }

    void SetDigitsOnly(bool digitsOnly) override {
        digitsOnly_ = digitsOnly;
        if (outer_ && !style_.multiLine) {
            // The input purpose is only a hint to input methods; Filter is what removes
            // non-digits.
            gtk_entry_set_input_purpose(GTK_ENTRY(text_), digitsOnly ? GTK_INPUT_PURPOSE_DIGITS
                                                                     : GTK_INPUT_PURPOSE_FREE_FORM);
        }
    }

    // When false, Filter drops all typed and pasted text.
    void SetAcceptChars(bool accept) override { acceptChars_ = accept; }

    void SetEnabled(bool enabled) override {
        if (outer_) {
            // Applied to the outer widget, so a multi-line edit's scrollbars grey out too.
            gtk_widget_set_sensitive(outer_, enabled);
        }
    }

    void GetSelection(int& start, int& end) const override {
        // Both ends are 0 when there is no widget.
        start = end = 0;
        if (!outer_) {
            return;
        }
        if (style_.multiLine) {
            GtkTextIter from, to;
            GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(text_));
            // With no selection, both bounds are the cursor.
            gtk_text_buffer_get_selection_bounds(buffer, &from, &to);
            start = gtk_text_iter_get_offset(&from);
            end = gtk_text_iter_get_offset(&to);
        } else {
            gint from = 0, to = 0;
            if (!gtk_editable_get_selection_bounds(GTK_EDITABLE(text_), &from, &to)) {
                // With no selection, the entry reports the caret for both ends; the result is then
                // ordered so that start is never greater than end.
                from = to = gtk_editable_get_position(GTK_EDITABLE(text_));
            }
            start = std::min(from, to);
            end = std::max(from, to);
        }
    }

    // Inserted through the widget's own insert path, so the filter and the limit apply.
    void ReplaceSelection(const std::wstring& text) override {
        if (!outer_) {
            return;
        }
        const std::string utf8 = WideToUtf8(text);
        if (style_.multiLine) {
            GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(text_));
            // Inserting interactively at the cursor goes through insert-text, so OnBufferInsert
            // filters the text, and a read-only view inserts nothing.
            gtk_text_buffer_delete_selection(buffer, TRUE, TRUE);
            gtk_text_buffer_insert_interactive_at_cursor(
                buffer, utf8.c_str(), static_cast<gint>(utf8.size()),
                gtk_text_view_get_editable(GTK_TEXT_VIEW(text_)));
        } else {
            GtkEditable* editable = GTK_EDITABLE(text_);
            // The entry path checks editability itself before deleting or inserting.
            if (!gtk_editable_get_editable(editable)) {
                return;
            }
            gtk_editable_delete_selection(editable);
            // The insert advances position past the new text, and the caret follows; for example,
            // a caret at 3 plus "ab" ends at 5.
            gint position = gtk_editable_get_position(editable);
            gtk_editable_insert_text(editable, utf8.c_str(), static_cast<gint>(utf8.size()),
                                     &position);
            gtk_editable_set_position(editable, position);
        }
    }

    void Cut() override {
        if (!outer_) {
            return;
        }
        if (style_.multiLine) {
            GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(text_));
            // Uses the CLIPBOARD selection, not PRIMARY.
            gtk_text_buffer_cut_clipboard(buffer, Clipboard(),
                                          gtk_text_view_get_editable(GTK_TEXT_VIEW(text_)));
        } else {
            gtk_editable_cut_clipboard(GTK_EDITABLE(text_));
        }
    }

    void Copy() override {
        if (!outer_) {
            return;
        }
        if (style_.multiLine) {
            gtk_text_buffer_copy_clipboard(gtk_text_view_get_buffer(GTK_TEXT_VIEW(text_)),
                                           Clipboard());
        } else {
            gtk_editable_copy_clipboard(GTK_EDITABLE(text_));
        }
    }

    // The text arrives later, through the same insert path as typing.
    void Paste() override {
        if (!outer_) {
            return;
        }
        if (style_.multiLine) {
            gtk_text_buffer_paste_clipboard(gtk_text_view_get_buffer(GTK_TEXT_VIEW(text_)),
                                            Clipboard(), nullptr,
                                            gtk_text_view_get_editable(GTK_TEXT_VIEW(text_)));
        } else {
            gtk_editable_paste_clipboard(GTK_EDITABLE(text_));
        }
    }

    void DeleteSelection() override {
        if (!outer_) {
            return;
        }
        if (style_.multiLine) {
            GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(text_));
            gtk_text_buffer_delete_selection(buffer, TRUE,
                                             gtk_text_view_get_editable(GTK_TEXT_VIEW(text_)));
        } else {
            gtk_editable_delete_selection(GTK_EDITABLE(text_));
        }
    }

    // Asking the clipboard's owner would run a nested loop; the paste itself finds out.
    bool CanPaste() const override { return outer_ != nullptr; }

    void SetWordWrap(bool wrap) override {
        if (outer_ && style_.multiLine) {
            gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(text_),
                                        wrap ? GTK_WRAP_WORD_CHAR : GTK_WRAP_NONE);
            gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(outer_),
                                           wrap ? GTK_POLICY_NEVER : GTK_POLICY_AUTOMATIC,
                                           GTK_POLICY_AUTOMATIC);
        }
    }

private:
    GtkClipboard* Clipboard() const {
        return gtk_widget_get_clipboard(text_, GDK_SELECTION_CLIPBOARD);
    }

    // One is allocated per menu item; the activate connection owns it and deletes it through its
    // destroy notify when the item goes away.
    struct MenuChoice {
        GtkNativeEdit* edit;
        int id;
    };

    // The owner's menu replaces the widget's own one.
    static void OnPopulatePopup(GtkWidget*, GtkWidget* popup, gpointer data) {
        auto* self = static_cast<GtkNativeEdit*>(data);
        // GTK may hand over a non-menu popup; only a GtkMenu is rebuilt.
        if (!self->listener_ || !GTK_IS_MENU(popup)) {
            return;
        }
        std::vector<NativeEditMenuItem> items = self->listener_->OnEditMenu();
        // An empty list from the listener keeps GTK's own menu.
        if (items.empty()) {
            return;
        }
        // Removes GTK's own items before adding the owner's.
        GList* children = gtk_container_get_children(GTK_CONTAINER(popup));
        for (GList* c = children; c; c = c->next) {
            gtk_widget_destroy(GTK_WIDGET(c->data));
        }
        g_list_free(children);
        for (const NativeEditMenuItem& item : items) {
            GtkWidget* entry = nullptr;
            // An id of 0 marks a separator.
            if (item.id == 0) {
                entry = gtk_separator_menu_item_new();
            } else {
                std::wstring label;
                // '&' marks the mnemonic and becomes '_', while a literal '_' is doubled; for
                // example, "&Copy_all" becomes "_Copy__all".
                for (wchar_t ch : item.label) {
                    if (ch == L'&') {
                        label += L'_';
                    } else if (ch == L'_') {
                        label += L"__";
                    } else {
                        label += ch;
                    }
                }
                entry = gtk_menu_item_new_with_mnemonic(WideToUtf8(label).c_str());
                gtk_widget_set_sensitive(entry, item.enabled);
                auto* choice = new MenuChoice{self, item.id};
                g_signal_connect_data(
                    entry, "activate", G_CALLBACK(+[](GtkMenuItem*, gpointer p) {
                        auto* c = static_cast<MenuChoice*>(p);
                        if (c->edit->listener_) {
                            c->edit->listener_->OnEditMenuCommand(c->id);
                        }
                    }),
                    choice, +[](gpointer p, GClosure*) { delete static_cast<MenuChoice*>(p); },
                    GConnectFlags(0));
            }
            gtk_widget_show(entry);
            gtk_menu_shell_append(GTK_MENU_SHELL(popup), entry);
        }
    }

    void ApplyStyle() {
        // The rule matches the widget and its "text" node, and it strips frame, padding and margin
        // so the edit fills its rect exactly; each call replaces the provider's whole contents.
        std::string css = "#" + name_ + ", #" + name_ +
                          " text { border: none; box-shadow: none; border-radius: 0; padding: 0; "
                          "margin: 0; min-height: 0; outline: none;";
        if (!face_.empty()) {
            css += " font-family: " + CssQuoted(face_) + ";";
        }
        if (size_ > 0) {
            css += " font-size: " + std::to_string(size_) + "px;";
        }
        css += bold_ ? " font-weight: bold;" : " font-weight: normal;";
        css += italic_ ? " font-style: italic;" : " font-style: normal;";
        // kDefaultColour keeps the theme's colour; the caret takes the text colour too.
        if (textColour_ != kDefaultColour) {
            css += " color: " + CssColour(textColour_) +
                   "; caret-color: " + CssColour(textColour_) + ";";
        }
        if (backColour_ != kDefaultColour) {
            css += " background: " + CssColour(backColour_) + ";";
        }
        css += " }";
        // CSS parse errors are ignored, because no GError is passed.
        gtk_css_provider_load_from_data(css_, css.c_str(), -1, nullptr);
    }

    // What typing or pasting may add: nothing while characters are swallowed, well-formed
    // text without NUL or control characters, digits only when asked, and no more than the
    // limit (the entry limits itself; the text view does not).
    std::string Filter(const gchar* text, gint length, int currentLength) const {
        // A length of -1 means the text is NUL-terminated.
        std::string input(text, length < 0 ? std::strlen(text) : static_cast<std::size_t>(length));
        if (fromCode_) {
            return input;
        }
        if (!acceptChars_) {
            return {};
        }
        std::wstring wide = CleanEditInput(std::string_view(input), style_.multiLine);
        std::wstring kept;
        for (wchar_t ch : wide) {
            if (digitsOnly_ && (ch < L'0' || ch > L'9')) {
                continue;
            }
            kept += ch;
        }
        // The limit is counted in characters against the buffer's count; for example, with limit
        // 10, 8 characters held and "abcd" pasted, room is 2 and "ab" is kept. The entry passes 0
        // and relies on its max length.
        if (style_.multiLine && limit_ > 0) {
            int room = std::max(0, limit_ - currentLength);
            if (static_cast<int>(kept.size()) > room) {
                kept.resize(static_cast<std::size_t>(room));
            }
        }
        return WideToUtf8(kept);
    }

    // When Filter keeps the same number of bytes, the emission proceeds untouched. Otherwise it is
    // stopped and the kept text is inserted with this handler blocked, so the text is not filtered
    // twice and the call does not recurse; position advances so the caret follows.
    static void OnEntryInsert(GtkEditable* editable, const gchar* text, gint length, gint* position,
                              gpointer data) {
        auto* self = static_cast<GtkNativeEdit*>(data);
        std::string kept = self->Filter(text, length, 0);
        if (kept.size() == static_cast<std::size_t>(length < 0 ? std::strlen(text) : length)) {
            return;
        }
        g_signal_stop_emission_by_name(editable, "insert-text");
        if (!kept.empty()) {
            g_signal_handlers_block_by_func(editable, reinterpret_cast<gpointer>(OnEntryInsert),
                                            data);
            gtk_editable_insert_text(editable, kept.c_str(), static_cast<gint>(kept.size()),
                                     position);
            g_signal_handlers_unblock_by_func(editable, reinterpret_cast<gpointer>(OnEntryInsert),
                                              data);
        }
    }

    // Same scheme as OnEntryInsert, for the text buffer; the buffer's current character count
    // feeds the limit check.
    static void OnBufferInsert(GtkTextBuffer* buffer, GtkTextIter* location, const gchar* text,
                               gint length, gpointer data) {
        auto* self = static_cast<GtkNativeEdit*>(data);
        std::string kept = self->Filter(text, length, gtk_text_buffer_get_char_count(buffer));
        if (kept.size() == static_cast<std::size_t>(length < 0 ? std::strlen(text) : length)) {
            return;
        }
        g_signal_stop_emission_by_name(buffer, "insert-text");
        if (!kept.empty()) {
            g_signal_handlers_block_by_func(buffer, reinterpret_cast<gpointer>(OnBufferInsert),
                                            data);
            gtk_text_buffer_insert(buffer, location, kept.c_str(), static_cast<gint>(kept.size()));
            g_signal_handlers_unblock_by_func(buffer, reinterpret_cast<gpointer>(OnBufferInsert),
                                              data);
        }
    }

    // Shared by the entry and the buffer, so the emitter is taken as an untyped pointer.
    static void OnChanged(gpointer, gpointer data) {
        auto* self = static_cast<GtkNativeEdit*>(data);
        if (self->listener_) {
            self->listener_->OnEditChanged();
        }
    }

    static void OnActivate(GtkEntry*, gpointer data) {
        auto* self = static_cast<GtkNativeEdit*>(data);
        if (self->listener_) {
            self->listener_->OnEditEnter();
        }
    }

    static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
        auto* self = static_cast<GtkNativeEdit*>(data);
        // Tab keys are consumed so that GTK neither moves the focus nor inserts a tab; the
        // listener is told to go backward for ISO_Left_Tab or when Shift is held.
        if (event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_ISO_Left_Tab ||
            event->keyval == GDK_KEY_KP_Tab) {
            if (self->listener_) {
                self->listener_->OnEditTab(event->keyval == GDK_KEY_ISO_Left_Tab ||
                                           (event->state & GDK_SHIFT_MASK) != 0);
            }
            return TRUE;
        }
        if (event->keyval == GDK_KEY_Escape) {
            if (self->listener_) {
                self->listener_->OnEditEscape();
            }
            // Escape is consumed as well; every other key goes on to the widget.
            return TRUE;
        }
        return FALSE;
    }

    static gboolean OnFocusOut(GtkWidget* widget, GdkEventFocus*, gpointer data) {
        auto* self = static_cast<GtkNativeEdit*>(data);
        // Still the window's focus widget: a menu (the edit's own) or another window has the
        // keyboard for a while, and gives it back here.
        if (gtk_widget_is_focus(widget)) {
            return FALSE;
        }
        // Reached only when the focus really left the widget.
        if (self->listener_) {
            self->listener_->OnEditKillFocus();
        }
        return FALSE;
    }

    bool InPopup() const {
        // A pop-up toplevel is a GtkWindow of type GTK_WINDOW_POPUP; Show, Focus and HasFocus
        // treat it specially.
        GtkWidget* toplevel = text_ ? gtk_widget_get_toplevel(text_) : nullptr;
        return toplevel && GTK_IS_WINDOW(toplevel) &&
               gtk_window_get_window_type(GTK_WINDOW(toplevel)) == GTK_WINDOW_POPUP;
    }

    void SendFocusChange(bool in) {
        GdkWindow* window = gtk_widget_get_window(text_);
        if (!window) {
            return;
        }
        GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
        // The event takes its own reference to the window, which gdk_event_free releases.
        event->focus_change.window = GDK_WINDOW(g_object_ref(window));
        event->focus_change.in = in ? TRUE : FALSE;
        gtk_widget_send_focus_change(text_, event);
        gdk_event_free(event);
    }

    // The host window went first: the edit stays, inert.
    static void OnDestroyed(GtkWidget*, gpointer data) {
        auto* self = static_cast<GtkNativeEdit*>(data);
        // With both pointers cleared, every method's outer_ check returns early, and the
        // destructor skips disconnecting and destroying.
        self->outer_ = nullptr;
        self->text_ = nullptr;
    }

    // Fixed at construction; multiLine chooses between the entry and the text view for the edit's
    // whole life.
    NativeEditStyle style_;
    // May be null; each callback checks it before use.
    NativeEditListener* listener_;
    // The widget placed on the overlay: the scrolled window, or the entry itself.
    GtkWidget* outer_ = nullptr;
    // The widget that edits, holds the focus and carries the CSS name.
    GtkWidget* text_ = nullptr;
    GtkCssProvider* css_ = nullptr;
    std::string name_;
    CRect rect_;
    std::string face_;
    // In pixels; 0 leaves the theme's size.
    int size_ = 0;
    bool bold_ = false;
    bool italic_ = false;
    DWORD textColour_ = kDefaultColour;
    DWORD backColour_ = kDefaultColour;
    // In characters; 0 means no limit.
    int limit_ = 0;
    bool digitsOnly_ = false;
    bool acceptChars_ = true;
    // True only while SetText is running.
    bool fromCode_ = false;
};

}  // namespace

// Takes void* so callers need no GTK types; it returns null unless given a GtkOverlay.
std::unique_ptr<NativeEdit> CreateGtkEdit(void* overlay, const NativeEditStyle& style,
                                          NativeEditListener* listener) {
    if (!overlay || !GTK_IS_OVERLAY(overlay)) {
        return nullptr;
    }
    return std::make_unique<GtkNativeEdit>(GTK_OVERLAY(overlay), style, listener);
}

}  // namespace Quorl
