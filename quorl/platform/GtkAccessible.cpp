/*
 * Exposes a window that is drawn into one GTK drawing area to assistive technology through ATK. An
 * AccessibleSource describes the window as a tree of AccessibleNodes. Bridge::Refresh asks for
 * that tree, and Sync reuses or creates one GObject node per (control, item) key, marking the
 * nodes that are no longer described as defunct and releasing them. Changes and focus moves only
 * schedule a low-priority idle, which refreshes, announces differences and then reports the
 * pending focus. Calls from assistive technology go back to the source only while a node still has
 * its bridge, and a null source cuts every such path.
 */
#include "quorl/platform/GtkAccessible.h"

#include <gtk/gtk-a11y.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quorl/core/Utf8.h"

namespace Quorl {

namespace {

// Declared ahead because NodeData points back to the bridge that made it.
struct Bridge;

// ---- one node: a control or an item of one ----

struct NodeData {
    // Every path from a node back to the source tests this first, so a node that an outside
    // reference keeps alive after Forget only ever reports itself defunct.
    Bridge* bridge = nullptr;  // null once the node is gone from the tree
    AccessibleKey key;
    AccessibleInfo info;
    // The pointers handed to ATK point into these strings, so they stay valid only until the next
    // SetInfo on this node rewrites them.
    std::string name, description, action, text;  // UTF-8 copies ATK hands out
    // Borrowed pointers with no reference of their own: the bridge's nodes map holds the one
    // reference to each node.
    std::vector<AtkObject*> children;
};

// AtkObject comes first so that GObject casts and Data's reinterpret_cast both see the same
// address. data is allocated in quorl_node_init and deleted in NodeFinalize.
struct QuorlNode {
    AtkObject parent;
    NodeData* data;
};

struct QuorlNodeClass {
    AtkObjectClass parent_class;
};

// The node families differ only in the interfaces the desktop sees on them.
enum class NodeKind { Plain, Value, Text, Selection };

// Defined by the G_DEFINE_TYPE_WITH_CODE macros further down; declared here because TypeOf and the
// parent type checks use them first.
GType quorl_node_get_type();
GType quorl_value_node_get_type();
GType quorl_text_node_get_type();
GType quorl_selection_node_get_type();

// Valid for all four node types because each of them begins with a QuorlNode. No type check is
// made, so only a Quorl node may be passed.
NodeData* Data(gpointer object) {
    return reinterpret_cast<QuorlNode*>(object)->data;
}

// The chosen children of a list, a combo box or the tab strip.
std::vector<AtkObject*> Selected(gpointer object);

// ---- the window's bridge ----

struct Bridge {
    // The widget that owns this bridge through its object data.
    GtkWidget* area = nullptr;
    GtkWidget* window = nullptr;
    // Not owned; while it is null nothing calls into the source and Refresh describes an empty
    // window.
    AccessibleSource* source = nullptr;
    AtkObject* root = nullptr;  // the area's accessible, once made
    // The top-level nodes in the order the source described them; the area's accessible answers
    // child counts and indices from this list.
    std::vector<AtkObject*> rootChildren;
    // Rebuilt on every Refresh; any entry that is not met again in the new description gets
    // forgotten.
    std::map<std::pair<const void*, int>, AtkObject*> nodes;  // one reference each
    // The pending idle source, or 0 when there is none, so at most one refresh is ever queued.
    guint idle = 0;
    // False until a Refresh has run, and set back to false for a new source so that a query
    // arriving before the idle describes the window on demand.
    bool described = false;
    // A focus move waits for the next description, made outside the move's own call.
    std::optional<AccessibleKey> focus;

    // The idle's data pointer is this bridge, so it has to go before the bridge does. Forgetting
    // every node then leaves the nodes that outside holders still reference defunct and detached.
    ~Bridge() {
        if (idle) {
            g_source_remove(idle);
        }
        Forget(nodes);
    }

    // The bridge and children are cleared before the defunct notice, so any listener that queries
    // back finds a detached node with no children. The unref comes last because it drops the map's
    // reference and may finalize the node.
    static void Forget(std::map<std::pair<const void*, int>, AtkObject*>& gone) {
        for (auto& [key, object] : gone) {
            Data(object)->bridge = nullptr;
            Data(object)->children.clear();
            atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
            g_object_unref(object);
        }
        gone.clear();
    }

    // Nothing is scheduled until the area's accessible exists, since no reader can have asked yet,
    // or while there is no source. Many changes in one turn of the main loop collapse into a
    // single refresh.
    void Schedule() {
        if (idle == 0 && root && source) {
            idle = g_idle_add_full(G_PRIORITY_LOW, &Bridge::OnIdle, this, nullptr);
        }
    }

    // idle is cleared first so a change made during Refresh can schedule again. The refresh runs
    // before the focus is reported, so the key is looked up in the fresh tree; a key that is no
    // longer described is dropped without a notice.
    static gboolean OnIdle(gpointer self) {
        auto* bridge = static_cast<Bridge*>(self);
        bridge->idle = 0;
        bridge->Refresh(true);
        if (bridge->focus) {
            const AccessibleKey key = *bridge->focus;
            bridge->focus.reset();
            if (AtkObject* node = bridge->Find(key)) {
                // The focus tracker is deprecated in ATK; the macros only silence the warning for
                // this call.
                G_GNUC_BEGIN_IGNORE_DEPRECATIONS
                atk_focus_tracker_notify(node);
                G_GNUC_END_IGNORE_DEPRECATIONS
            }
        }
        return G_SOURCE_REMOVE;
    }

    void Refresh(bool announce);
    std::vector<AtkObject*> Sync(const std::vector<AccessibleNode>& list, AtkObject* parent,
                                 std::map<std::pair<const void*, int>, AtkObject*>& old,
                                 bool announce);
    // Searches only the nodes of the last refresh and returns null for a key that was not
    // described.
    AtkObject* Find(AccessibleKey key) const {
        auto it = nodes.find({key.control, key.item});
        return it == nodes.end() ? nullptr : it->second;
    }
};

// Reads the object data that NewAccessibleArea attached; a null area, or an area that was made
// another way, yields null.
Bridge* BridgeOf(GtkWidget* area) {
    return area ? static_cast<Bridge*>(g_object_get_data(G_OBJECT(area), "quorl-bridge")) : nullptr;
}

// MenuItem is the one role whose mapping depends on the states: a checkable menu item becomes a
// check menu item. None maps to ATK_ROLE_UNKNOWN.
AtkRole MapRole(const AccessibleInfo& info) {
    switch (info.role) {
        case AccessibleRole::PushButton:
            return ATK_ROLE_PUSH_BUTTON;
        case AccessibleRole::ToggleButton:
            return ATK_ROLE_TOGGLE_BUTTON;
        case AccessibleRole::CheckBox:
            return ATK_ROLE_CHECK_BOX;
        case AccessibleRole::RadioButton:
            return ATK_ROLE_RADIO_BUTTON;
        // The desktop's own switches are toggle buttons to assistive technology.
        case AccessibleRole::Switch:
            return ATK_ROLE_TOGGLE_BUTTON;
        case AccessibleRole::ComboBox:
            return ATK_ROLE_COMBO_BOX;
        case AccessibleRole::List:
            return ATK_ROLE_LIST;
        case AccessibleRole::ListItem:
            return ATK_ROLE_LIST_ITEM;
        case AccessibleRole::Slider:
            return ATK_ROLE_SLIDER;
        case AccessibleRole::SpinButton:
            return ATK_ROLE_SPIN_BUTTON;
        case AccessibleRole::TextEntry:
            return ATK_ROLE_ENTRY;
        case AccessibleRole::Label:
            return ATK_ROLE_LABEL;
        case AccessibleRole::PageTabList:
            return ATK_ROLE_PAGE_TAB_LIST;
        case AccessibleRole::PageTab:
            return ATK_ROLE_PAGE_TAB;
        case AccessibleRole::Image:
            return ATK_ROLE_IMAGE;
        case AccessibleRole::Panel:
            return ATK_ROLE_PANEL;
        case AccessibleRole::Frame:
            return ATK_ROLE_FRAME;
        case AccessibleRole::Window:
            return ATK_ROLE_WINDOW;
        case AccessibleRole::Dialog:
            return ATK_ROLE_DIALOG;
        case AccessibleRole::Alert:
            return ATK_ROLE_ALERT;
        case AccessibleRole::Menu:
            return ATK_ROLE_MENU;
        case AccessibleRole::MenuItem:
            return (info.states & kAccessibleCheckable) ? ATK_ROLE_CHECK_MENU_ITEM
                                                        : ATK_ROLE_MENU_ITEM;
        case AccessibleRole::ProgressBar:
            return ATK_ROLE_PROGRESS_BAR;
        case AccessibleRole::None:
            break;
    }
    return ATK_ROLE_UNKNOWN;
}

// One bit may stand for two ATK states; for example, kAccessibleEnabled sets both ENABLED and
// SENSITIVE. NodeRefStateSet and Announce both read this one table, so the states that are
// reported and the changes that are announced always agree.
constexpr std::pair<std::uint32_t, AtkStateType> kStates[] = {
    {kAccessibleEnabled, ATK_STATE_ENABLED},       {kAccessibleEnabled, ATK_STATE_SENSITIVE},
    {kAccessibleShowing, ATK_STATE_SHOWING},       {kAccessibleShowing, ATK_STATE_VISIBLE},
    {kAccessibleFocusable, ATK_STATE_FOCUSABLE},   {kAccessibleFocused, ATK_STATE_FOCUSED},
    {kAccessibleCheckable, ATK_STATE_CHECKABLE},   {kAccessibleChecked, ATK_STATE_CHECKED},
    {kAccessibleSelectable, ATK_STATE_SELECTABLE}, {kAccessibleSelected, ATK_STATE_SELECTED},
    {kAccessibleExpandable, ATK_STATE_EXPANDABLE}, {kAccessibleExpanded, ATK_STATE_EXPANDED},
    {kAccessibleEditable, ATK_STATE_EDITABLE},
};

// Order matters here: a value wins over everything else, so a combo box that has a value becomes a
// Value node without the selection interface. Text is chosen whenever the optional holds a string,
// even an empty one.
NodeKind KindOf(const AccessibleInfo& info) {
    if (info.value) {
        return NodeKind::Value;
    }
    if (info.role == AccessibleRole::List || info.role == AccessibleRole::ComboBox ||
        info.role == AccessibleRole::PageTabList) {
        return NodeKind::Selection;
    }
    if (info.text) {
        return NodeKind::Text;
    }
    return NodeKind::Plain;
}

GType TypeOf(NodeKind kind) {
    switch (kind) {
        case NodeKind::Value:
            return quorl_value_node_get_type();
        case NodeKind::Text:
            return quorl_text_node_get_type();
        case NodeKind::Selection:
            return quorl_selection_node_get_type();
        case NodeKind::Plain:
            break;
    }
    return quorl_node_get_type();
}

// A description without text stores an empty string, so the text interface always has something to
// read.
void SetInfo(NodeData& data, const AccessibleInfo& info) {
    data.info = info;
    data.name = WideToUtf8(info.name);
    data.description = WideToUtf8(info.description);
    data.action = WideToUtf8(info.action);
    data.text = WideToUtf8(info.text.value_or(std::wstring()));
}

// The characters that went and came between two texts, around what both share at either
// end, so that a screen reader speaks what the entry took rather than what was asked of it.
void AnnounceTextChange(AtkObject* object, const std::wstring& was, const std::wstring& now) {
    // head counts the characters shared at the start of both texts.
    size_t head = 0;
    while (head < was.size() && head < now.size() && was[head] == now[head]) {
        ++head;
    }
    size_t tail = 0;
    // The tail is limited to what follows head, so the shared prefix and suffix never overlap. For
    // example, was "cat" and now "cart": head is 2, then 't' matches 't' and tail is 1, so nothing
    // is removed and "r" is inserted at offset 2 with length 1.
    while (tail < was.size() - head && tail < now.size() - head &&
           was[was.size() - 1 - tail] == now[now.size() - 1 - tail]) {
        ++tail;
    }
    const auto emit = [&](const char* signal, const std::wstring& text) {
        const std::wstring part = text.substr(head, text.size() - head - tail);
        if (!part.empty()) {
            const std::string bytes = WideToUtf8(part);
            g_signal_emit_by_name(object, signal, static_cast<gint>(head),
                                  static_cast<gint>(part.size()), bytes.c_str());
        }
    };
    // The removal is sent before the insertion, and both are sent at the same offset head, so a
    // listener can apply them in that order.
    emit("text-remove", was);
    emit("text-insert", now);
}

// What changed between two descriptions of a node, as the desktop hears of it.
void Announce(AtkObject* object, const AccessibleInfo& was, const AccessibleInfo& now) {
    // Each property or state is announced only when it differs between the two descriptions.
    if (was.name != now.name) {
        g_object_notify(G_OBJECT(object), "accessible-name");
    }
    if (was.description != now.description) {
        g_object_notify(G_OBJECT(object), "accessible-description");
    }
    for (const auto& [bit, state] : kStates) {
        if ((was.states & bit) != (now.states & bit)) {
            atk_object_notify_state_change(object, state, (now.states & bit) != 0);
        }
    }
    // A value is announced only while one is present and the object implements AtkValue; the
    // signal carries the current number and no text.
    if (was.value != now.value && now.value && ATK_IS_VALUE(object)) {
        g_object_notify(G_OBJECT(object), "accessible-value");
        g_signal_emit_by_name(object, "value-changed", now.value->current, nullptr);
    }
    // The text diff is announced first, and after it a general notice that the visible content
    // changed.
    if (was.text != now.text && ATK_IS_TEXT(object)) {
        AnnounceTextChange(object, was.text.value_or(std::wstring()),
                           now.text.value_or(std::wstring()));
        g_signal_emit_by_name(object, "visible-data-changed");
    }
}

// A removal is reported at its index in the old list and an addition at its index in the new one.
// A child present in both lists causes no signal, even when it moved.
void AnnounceChildren(AtkObject* parent, const std::vector<AtkObject*>& was,
                      const std::vector<AtkObject*>& now) {
    if (was == now) {
        return;
    }
    for (size_t i = 0; i < was.size(); ++i) {
        if (std::find(now.begin(), now.end(), was[i]) == now.end()) {
            g_signal_emit_by_name(parent, "children-changed::remove", static_cast<guint>(i),
                                  was[i]);
        }
    }
    for (size_t i = 0; i < now.size(); ++i) {
        if (std::find(was.begin(), was.end(), now[i]) == was.end()) {
            g_signal_emit_by_name(parent, "children-changed::add", static_cast<guint>(i), now[i]);
        }
    }
}

// Recursive. Each described node claims its key out of old, so whatever is left in old afterwards
// is exactly what has disappeared. A node is reused only when its GType is unchanged; when a node
// changes kind, it gets a fresh object and the old one stays in old until it is forgotten.
std::vector<AtkObject*> Bridge::Sync(const std::vector<AccessibleNode>& list, AtkObject* parent,
                                     std::map<std::pair<const void*, int>, AtkObject*>& old,
                                     bool announce) {
    std::vector<AtkObject*> out;
    for (const AccessibleNode& node : list) {
        const std::pair<const void*, int> key{node.key.control, node.key.item};
        const GType type = TypeOf(KindOf(node.info));
        AtkObject* object = nullptr;
        auto it = old.find(key);
        if (it != old.end() && G_OBJECT_TYPE(it->second) == type) {
            object = it->second;
            old.erase(it);
            NodeData& data = *Data(object);
            // The previous description is copied before SetInfo overwrites it, so the announcement
            // can compare the two.
            const AccessibleInfo was = data.info;
            SetInfo(data, node.info);
            // A node that moved under another parent is reused and reattached instead of being
            // replaced.
            if (atk_object_get_parent(object) != parent) {
                atk_object_set_parent(object, parent);
            }
            if (announce) {
                Announce(object, was, node.info);
            }
        } else {
            // The reference that g_object_new returns becomes the one the nodes map holds. A new
            // node is not announced here; its parent's AnnounceChildren reports it as added.
            object = ATK_OBJECT(g_object_new(type, nullptr));
            NodeData& data = *Data(object);
            data.bridge = this;
            data.key = node.key;
            SetInfo(data, node.info);
            atk_object_initialize(object, nullptr);
            atk_object_set_parent(object, parent);
        }
        nodes[key] = object;
        NodeData& data = *Data(object);
        // The children and the chosen children are recorded before the recursion, because the
        // recursion rewrites the children's descriptions that Selected reads.
        const std::vector<AtkObject*> was = data.children;
        const std::vector<AtkObject*> wasChosen = Selected(object);
        // The recursion claims from the same old map, so a child that moved from one parent to
        // another keeps its object.
        data.children = Sync(node.children, object, old, announce);
        if (announce) {
            AnnounceChildren(object, was, data.children);
            if (ATK_IS_SELECTION(object) && Selected(object) != wasChosen) {
                g_signal_emit_by_name(object, "selection-changed");
            }
        }
        out.push_back(object);
    }
    return out;
}

// Every node is moved into old, and Sync takes back what is described again. Without a source,
// nothing is described and every node ends up forgotten.
void Bridge::Refresh(bool announce) {
    std::map<std::pair<const void*, int>, AtkObject*> old;
    old.swap(nodes);
    std::vector<AtkObject*> children;
    if (source) {
        const AccessibleNode tree = source->DescribeWindow();
        if (window) {
            // The window's own accessible receives the role and name of the tree's top; each is
            // set only when it differs from the current one.
            AtkObject* top = gtk_widget_get_accessible(window);
            const AtkRole role = MapRole(tree.info);
            if (atk_object_get_role(top) != role) {
                atk_object_set_role(top, role);
            }
            const std::string name = WideToUtf8(tree.info.name);
            const char* current = atk_object_get_name(top);
            if (!current || name != current) {
                atk_object_set_name(top, name.c_str());
            }
        }
        // While the area's accessible has not been made, root is null and top-level nodes get no
        // parent until a later refresh reattaches them.
        children = Sync(tree.children, root, old, announce);
    }
    const std::vector<AtkObject*> was = rootChildren;
    rootChildren = children;
    described = true;
    // Nothing is announced before root exists, since no reader can have seen the old children.
    if (announce && root) {
        AnnounceChildren(root, was, children);
    }
    // Vanished nodes are forgotten only after the new tree is in place and announced.
    Forget(old);
}

// The first query, before any scheduled refresh has run, is answered by describing the window
// without announcements, since the reader is only now looking.
void EnsureDescribed(Bridge* bridge) {
    if (bridge && !bridge->described) {
        bridge->Refresh(false);
    }
}

// ---- AtkObject ----

const gchar* NodeGetName(AtkObject* object) {
    // Points into the node's own copy; see the note on NodeData's strings.
    return Data(object)->name.c_str();
}

const gchar* NodeGetDescription(AtkObject* object) {
    return Data(object)->description.c_str();
}

AtkRole NodeGetRole(AtkObject* object) {
    return MapRole(Data(object)->info);
}

gint NodeGetNChildren(AtkObject* object) {
    return static_cast<gint>(Data(object)->children.size());
}

// Returns a new reference that the caller releases; an index out of range gives null.
AtkObject* NodeRefChild(AtkObject* object, gint index) {
    const auto& children = Data(object)->children;
    if (index < 0 || index >= static_cast<gint>(children.size())) {
        return nullptr;
    }
    return ATK_OBJECT(g_object_ref(children[index]));
}

// Top-level nodes count their position in the bridge's rootChildren; other nodes count theirs
// among their parent node's children. A detached node, or one not found in the list, gives -1.
gint NodeGetIndexInParent(AtkObject* object) {
    const NodeData& data = *Data(object);
    if (!data.bridge) {
        return -1;
    }
    AtkObject* parent = atk_object_get_parent(object);
    const std::vector<AtkObject*>* siblings = &data.bridge->rootChildren;
    if (parent && parent != data.bridge->root &&
        G_TYPE_CHECK_INSTANCE_TYPE(parent, quorl_node_get_type())) {
        siblings = &Data(parent)->children;
    }
    auto it = std::find(siblings->begin(), siblings->end(), object);
    return it == siblings->end() ? -1 : static_cast<gint>(it - siblings->begin());
}

// A forgotten node reports DEFUNCT and nothing else. Sliders are always reported as horizontal,
// and entries and spin buttons as single-line.
AtkStateSet* NodeRefStateSet(AtkObject* object) {
    AtkStateSet* set = atk_state_set_new();
    const NodeData& data = *Data(object);
    if (!data.bridge) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    for (const auto& [bit, state] : kStates) {
        if (data.info.states & bit) {
            atk_state_set_add_state(set, state);
        }
    }
    if (data.info.role == AccessibleRole::Slider) {
        atk_state_set_add_state(set, ATK_STATE_HORIZONTAL);
    }
    if (data.info.role == AccessibleRole::TextEntry ||
        data.info.role == AccessibleRole::SpinButton) {
        atk_state_set_add_state(set, ATK_STATE_SINGLE_LINE);
    }
    return set;
}

void NodeFinalize(GObject* object);

// ---- AtkComponent ----

void NodeGetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                    AtkCoordType coords) {
    // The described rect is relative to the area. Screen coordinates add the origin of the area's
    // GDK window, and any other coordinate type gets the rect as described.
    const NodeData& data = *Data(component);
    const CRect& r = data.info.rect;
    *x = r.left;
    *y = r.top;
    *width = r.Width();
    *height = r.Height();
    if (!data.bridge || !data.bridge->area) {
        return;
    }
    if (coords == ATK_XY_SCREEN) {
        GdkWindow* gdkWindow = gtk_widget_get_window(data.bridge->area);
        gint ox = 0, oy = 0;
        if (gdkWindow) {
            gdk_window_get_origin(gdkWindow, &ox, &oy);
        }
        *x += ox;
        *y += oy;
    } else if (coords == ATK_XY_PARENT) {
        // Parent coordinates subtract the parent node's corner; for example, a child at (15, 30)
        // inside a parent at (10, 20) reports (5, 10). A top-level node keeps its area-relative
        // position.
        AtkObject* parent = atk_object_get_parent(ATK_OBJECT(component));
        if (parent && parent != data.bridge->root &&
            G_TYPE_CHECK_INSTANCE_TYPE(parent, quorl_node_get_type())) {
            *x -= Data(parent)->info.rect.left;
            *y -= Data(parent)->info.rect.top;
        }
    }
}

// The result is whatever the source reports, and false for a detached node.
gboolean NodeGrabFocus(AtkComponent* component) {
    const NodeData& data = *Data(component);
    return data.bridge && data.bridge->source && data.bridge->source->FocusAccessible(data.key);
}

void ComponentInit(AtkComponentIface* iface) {
    iface->get_extents = NodeGetExtents;
    iface->grab_focus = NodeGrabFocus;
}

// ---- AtkAction ----

gint NodeGetNActions(AtkAction* action) {
    // A node has one action when the description names one, and none when the name is empty.
    return Data(action)->action.empty() ? 0 : 1;
}

const gchar* NodeGetActionName(AtkAction* action, gint index) {
    const NodeData& data = *Data(action);
    return index == 0 && !data.action.empty() ? data.action.c_str() : nullptr;
}

gboolean NodeDoAction(AtkAction* action, gint index) {
    const NodeData& data = *Data(action);
    if (index != 0 || data.action.empty() || !data.bridge || !data.bridge->source) {
        return FALSE;
    }
    return data.bridge->source->DoAccessibleAction(data.key);
}

void ActionInit(AtkActionIface* iface) {
    iface->get_n_actions = NodeGetNActions;
    iface->get_name = NodeGetActionName;
    // The same unlocalized name serves for both calls.
    iface->get_localized_name = NodeGetActionName;
    iface->do_action = NodeDoAction;
}

// ---- AtkValue ----

AccessibleValue ValueOf(gpointer object) {
    // A node without a value reads as a default-constructed AccessibleValue.
    return Data(object)->info.value.value_or(AccessibleValue{});
}

// g_value_init requires an unset GValue, which is what the caller hands over.
void SetDouble(GValue* value, double number) {
    g_value_init(value, G_TYPE_DOUBLE);
    g_value_set_double(value, number);
}

void NodeGetCurrentValue(AtkValue* object, GValue* value) {
    SetDouble(value, ValueOf(object).current);
}

void NodeGetMinimumValue(AtkValue* object, GValue* value) {
    SetDouble(value, ValueOf(object).minimum);
}

void NodeGetMaximumValue(AtkValue* object, GValue* value) {
    SetDouble(value, ValueOf(object).maximum);
}

void NodeGetValueAndText(AtkValue* object, gdouble* value, gchar** text) {
    *value = ValueOf(object).current;
    if (text) {
        *text = nullptr;
    }
}

AtkRange* NodeGetRange(AtkValue* object) {
    const AccessibleValue v = ValueOf(object);
    return atk_range_new(v.minimum, v.maximum, nullptr);
}

AccessibleSource* SourceOf(gpointer object) {
    const NodeData& data = *Data(object);
    return data.bridge ? data.bridge->source : nullptr;
}

gboolean SetValueTo(gpointer object, double value) {
    AccessibleSource* source = SourceOf(object);
    return source && source->SetAccessibleValue(Data(object)->key, value);
}

// Any GValue that can be transformed into a double is accepted, an integer for example; the
// converted copy is released before returning.
gboolean NodeSetCurrentValue(AtkValue* object, const GValue* value) {
    if (!G_VALUE_HOLDS(value, G_TYPE_DOUBLE) &&
        !g_value_type_transformable(G_VALUE_TYPE(value), G_TYPE_DOUBLE)) {
        return FALSE;
    }
    GValue number = G_VALUE_INIT;
    g_value_init(&number, G_TYPE_DOUBLE);
    g_value_transform(value, &number);
    const gboolean done = SetValueTo(object, g_value_get_double(&number));
    g_value_unset(&number);
    return done;
}

void NodeSetValue(AtkValue* object, gdouble value) {
    SetValueTo(object, value);
}

// The deprecated getters are still filled in for clients that use the older calls.
void ValueInit(AtkValueIface* iface) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    iface->get_current_value = NodeGetCurrentValue;
    iface->get_minimum_value = NodeGetMinimumValue;
    iface->get_maximum_value = NodeGetMaximumValue;
    G_GNUC_END_IGNORE_DEPRECATIONS
    iface->get_value_and_text = NodeGetValueAndText;
    iface->get_range = NodeGetRange;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    iface->set_current_value = NodeSetCurrentValue;
    G_GNUC_END_IGNORE_DEPRECATIONS
    iface->set_value = NodeSetValue;
}

// ---- AtkText (what an entry holds, read only) ----

gint NodeGetCharacterCount(AtkText* text) {
    // Counts UTF-8 characters rather than bytes, the unit ATK offsets use.
    return static_cast<gint>(g_utf8_strlen(Data(text)->text.c_str(), -1));
}

// An end below zero or past the text means the whole rest; start is clamped into [0, end]. For
// example, "héllo" with start 1 and end -1 gives "éllo". The returned string is newly allocated
// and the caller frees it.
gchar* NodeGetText(AtkText* text, gint start, gint end) {
    const std::string& all = Data(text)->text;
    const gint count = static_cast<gint>(g_utf8_strlen(all.c_str(), -1));
    if (end < 0 || end > count) {
        end = count;
    }
    start = std::clamp(start, 0, end);
    return g_utf8_substring(all.c_str(), start, end);
}

// With no real caret on hand, the caret is reported at the end of the text.
gint NodeGetCaretOffset(AtkText* text) {
    return NodeGetCharacterCount(text);
}

// An offset outside the text gives 0.
gunichar NodeGetCharacterAtOffset(AtkText* text, gint offset) {
    const std::string& all = Data(text)->text;
    if (offset < 0 || offset >= NodeGetCharacterCount(text)) {
        return 0;
    }
    return g_utf8_get_char(g_utf8_offset_to_pointer(all.c_str(), offset));
}

void TextInit(AtkTextIface* iface) {
    iface->get_text = NodeGetText;
    iface->get_character_count = NodeGetCharacterCount;
    iface->get_caret_offset = NodeGetCaretOffset;
    iface->get_character_at_offset = NodeGetCharacterAtOffset;
}

// ---- AtkEditableText (an entry's text changed as typing changes it) ----

void NodeSetTextContents(AtkEditableText* text, const gchar* contents) {
    // A null string is treated as empty. The node's own text changes only when a later refresh
    // describes the result.
    if (AccessibleSource* source = SourceOf(text)) {
        source->SetAccessibleText(Data(text)->key, Utf8ToWide(contents ? contents : ""));
    }
}

// A negative length means the text is NUL-terminated. The position moves past the inserted text
// only when the source accepts the insertion, counted in wide characters.
void NodeInsertText(AtkEditableText* text, const gchar* inserted, gint length, gint* position) {
    AccessibleSource* source = SourceOf(text);
    if (!source || !inserted || !position) {
        return;
    }
    const std::string bytes = length < 0 ? std::string(inserted) : std::string(inserted, length);
    const std::wstring wide = Utf8ToWide(bytes);
    if (source->InsertAccessibleText(Data(text)->key, *position, wide)) {
        *position += static_cast<gint>(wide.size());
    }
}

void NodeDeleteText(AtkEditableText* text, gint start, gint end) {
    if (AccessibleSource* source = SourceOf(text)) {
        source->DeleteAccessibleText(Data(text)->key, start, end);
    }
}

void EditableTextInit(AtkEditableTextIface* iface) {
    iface->set_text_contents = NodeSetTextContents;
    iface->insert_text = NodeInsertText;
    iface->delete_text = NodeDeleteText;
}

// ---- AtkSelection (the selected items of a list, a combo box or the tab strip) ----

std::vector<AtkObject*> Selected(gpointer object) {
    std::vector<AtkObject*> out;
    for (AtkObject* child : Data(object)->children) {
        if (Data(child)->info.states & kAccessibleSelected) {
            out.push_back(child);
        }
    }
    return out;
}

gint NodeGetSelectionCount(AtkSelection* selection) {
    return static_cast<gint>(Selected(selection).size());
}

AtkObject* NodeRefSelection(AtkSelection* selection, gint index) {
    const auto chosen = Selected(selection);
    if (index < 0 || index >= static_cast<gint>(chosen.size())) {
        return nullptr;
    }
    return ATK_OBJECT(g_object_ref(chosen[index]));
}

// Here the index counts all children, while NodeRemoveSelection counts only the chosen ones.
gboolean NodeIsChildSelected(AtkSelection* selection, gint index) {
    const auto& children = Data(selection)->children;
    return index >= 0 && index < static_cast<gint>(children.size()) &&
           (Data(children[index])->info.states & kAccessibleSelected) != 0;
}

gboolean SelectChild(AtkObject* child, bool select) {
    AccessibleSource* source = SourceOf(child);
    return source && source->SelectAccessible(Data(child)->key, select);
}

gboolean NodeAddSelection(AtkSelection* selection, gint index) {
    const auto& children = Data(selection)->children;
    if (index < 0 || index >= static_cast<gint>(children.size())) {
        return FALSE;
    }
    return SelectChild(children[index], true);
}

// For example, with children A, B and C of which B and C are chosen, index 1 deselects C.
gboolean NodeRemoveSelection(AtkSelection* selection, gint index) {
    const auto chosen = Selected(selection);
    if (index < 0 || index >= static_cast<gint>(chosen.size())) {
        return FALSE;
    }
    return SelectChild(chosen[index], false);
}

// The call comes before && so that every chosen child is tried even after a failure; the result is
// TRUE only when all of them succeeded.
gboolean NodeClearSelection(AtkSelection* selection) {
    gboolean all = TRUE;
    for (AtkObject* child : Selected(selection)) {
        all = SelectChild(child, false) && all;
    }
    return all;
}

void SelectionInit(AtkSelectionIface* iface) {
    iface->get_selection_count = NodeGetSelectionCount;
    iface->ref_selection = NodeRefSelection;
    iface->is_child_selected = NodeIsChildSelected;
    iface->add_selection = NodeAddSelection;
    iface->remove_selection = NodeRemoveSelection;
    iface->clear_selection = NodeClearSelection;
}

// ---- the types ----

G_DEFINE_TYPE_WITH_CODE(QuorlNode, quorl_node, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, ComponentInit)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, ActionInit))

void quorl_node_init(QuorlNode* node) {
    // Each node owns its NodeData from creation until NodeFinalize deletes it.
    node->data = new NodeData();
}

void quorl_node_class_init(QuorlNodeClass* klass) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = NodeGetName;
    atk->get_description = NodeGetDescription;
    atk->get_role = NodeGetRole;
    atk->get_n_children = NodeGetNChildren;
    atk->ref_child = NodeRefChild;
    atk->get_index_in_parent = NodeGetIndexInParent;
    atk->ref_state_set = NodeRefStateSet;
    G_OBJECT_CLASS(klass)->finalize = NodeFinalize;
}

// The data is deleted before chaining up; nothing below this line reads it.
void NodeFinalize(GObject* object) {
    delete Data(object);
    G_OBJECT_CLASS(quorl_node_parent_class)->finalize(object);
}

struct QuorlValueNode {
    QuorlNode parent;
};
struct QuorlValueNodeClass {
    QuorlNodeClass parent_class;
};
// Value nodes carry the text interfaces too, so an entry that has a value can still be read and
// edited.
G_DEFINE_TYPE_WITH_CODE(QuorlValueNode, quorl_value_node, quorl_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_VALUE, ValueInit)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, TextInit)
                                G_IMPLEMENT_INTERFACE(ATK_TYPE_EDITABLE_TEXT, EditableTextInit))
void quorl_value_node_init(QuorlValueNode*) {}
void quorl_value_node_class_init(QuorlValueNodeClass*) {}

struct QuorlTextNode {
    QuorlNode parent;
};
struct QuorlTextNodeClass {
    QuorlNodeClass parent_class;
};
G_DEFINE_TYPE_WITH_CODE(QuorlTextNode, quorl_text_node, quorl_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, TextInit)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_EDITABLE_TEXT, EditableTextInit))
void quorl_text_node_init(QuorlTextNode*) {}
void quorl_text_node_class_init(QuorlTextNodeClass*) {}

struct QuorlSelectionNode {
    QuorlNode parent;
};
struct QuorlSelectionNodeClass {
    QuorlNodeClass parent_class;
};
G_DEFINE_TYPE_WITH_CODE(QuorlSelectionNode, quorl_selection_node, quorl_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_SELECTION, SelectionInit))
void quorl_selection_node_init(QuorlSelectionNode*) {}
void quorl_selection_node_class_init(QuorlSelectionNodeClass*) {}

// ---- the drawing area and its accessible ----

struct QuorlAreaAccessible {
    GtkWidgetAccessible parent;
};
struct QuorlAreaAccessibleClass {
    GtkWidgetAccessibleClass parent_class;
};

// The bridge is reached through the widget that the accessible stands for.
Bridge* AccessibleBridge(AtkObject* object) {
    GtkWidget* area = gtk_accessible_get_widget(GTK_ACCESSIBLE(object));
    return BridgeOf(area);
}

// Describes the window on demand when no refresh has run yet; without a bridge the area has no
// children.
gint AreaGetNChildren(AtkObject* object) {
    Bridge* bridge = AccessibleBridge(object);
    EnsureDescribed(bridge);
    return bridge ? static_cast<gint>(bridge->rootChildren.size()) : 0;
}

AtkObject* AreaRefChild(AtkObject* object, gint index) {
    Bridge* bridge = AccessibleBridge(object);
    EnsureDescribed(bridge);
    if (!bridge || index < 0 || index >= static_cast<gint>(bridge->rootChildren.size())) {
        return nullptr;
    }
    return ATK_OBJECT(g_object_ref(bridge->rootChildren[index]));
}

void AreaInitialize(AtkObject* object, gpointer data);

G_DEFINE_TYPE(QuorlAreaAccessible, quorl_area_accessible, GTK_TYPE_WIDGET_ACCESSIBLE)

void quorl_area_accessible_init(QuorlAreaAccessible*) {}

void quorl_area_accessible_class_init(QuorlAreaAccessibleClass* klass) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_n_children = AreaGetNChildren;
    atk->ref_child = AreaRefChild;
    atk->initialize = AreaInitialize;
}

// GTK makes the area's accessible only when something asks for it, with the widget as data.
// Recording it as root is what allows Schedule to queue refreshes from then on.
void AreaInitialize(AtkObject* object, gpointer data) {
    ATK_OBJECT_CLASS(quorl_area_accessible_parent_class)->initialize(object, data);
    atk_object_set_role(object, ATK_ROLE_PANEL);
    if (Bridge* bridge = BridgeOf(GTK_WIDGET(data))) {
        bridge->root = object;
    }
}

struct QuorlArea {
    GtkDrawingArea parent;
};
struct QuorlAreaClass {
    GtkDrawingAreaClass parent_class;
};

G_DEFINE_TYPE(QuorlArea, quorl_area, GTK_TYPE_DRAWING_AREA)

void quorl_area_init(QuorlArea*) {}

// Makes GTK create the accessible type above for every area of this class.
void quorl_area_class_init(QuorlAreaClass* klass) {
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), quorl_area_accessible_get_type());
}

// Runs as the object data's destroy notify when the area is finalized, which destroys the bridge
// and forgets its nodes.
void DeleteBridge(gpointer bridge) {
    delete static_cast<Bridge*>(bridge);
}

}  // namespace

// Only areas made here carry a bridge; every other entry point does nothing for an area made
// another way.
GtkWidget* NewAccessibleArea() {
    GtkWidget* area = GTK_WIDGET(g_object_new(quorl_area_get_type(), nullptr));
    auto* bridge = new Bridge();
    bridge->area = area;
    g_object_set_data_full(G_OBJECT(area), "quorl-bridge", bridge, DeleteBridge);
    return area;
}

// A null source drops the pending focus and the idle, then refreshes at once, so every node
// becomes defunct and the removals are announced when a root exists. A new source only marks the
// window undescribed and schedules a refresh.
void SetAreaAccessibleSource(GtkWidget* area, GtkWidget* window, AccessibleSource* source) {
    Bridge* bridge = BridgeOf(area);
    if (!bridge) {
        return;
    }
    bridge->window = window;
    bridge->source = source;
    if (!source) {
        // Nothing may call the source from now on.
        bridge->focus.reset();
        if (bridge->idle) {
            g_source_remove(bridge->idle);
            bridge->idle = 0;
        }
        bridge->Refresh(bridge->root != nullptr);
        return;
    }
    bridge->described = false;
    bridge->Schedule();
}

// Cheap to call often, since repeated changes collapse into one pending refresh.
void AccessibleAreaChanged(GtkWidget* area) {
    if (Bridge* bridge = BridgeOf(area)) {
        bridge->Schedule();
    }
}

// Ignored until the area's accessible exists and while there is no source; a later focus move
// replaces one that is still pending.
void AccessibleAreaFocus(GtkWidget* area, AccessibleKey key) {
    Bridge* bridge = BridgeOf(area);
    if (!bridge || !bridge->root || !bridge->source) {
        return;
    }
    bridge->focus = key;
    bridge->Schedule();
}

}  // namespace Quorl
