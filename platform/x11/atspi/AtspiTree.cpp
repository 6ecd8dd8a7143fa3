#include "platform/x11/atspi/AtspiTree.h"

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/x11/atspi/AtspiRoles.h"
#include "platform/x11/atspi/AtspiText.h"
#include "platform/x11/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kApplication = "org.a11y.atspi.Application";
constexpr const char* kComponent = "org.a11y.atspi.Component";
constexpr const char* kText = "org.a11y.atspi.Text";
constexpr const char* kValue = "org.a11y.atspi.Value";
constexpr const char* kSelection = "org.a11y.atspi.Selection";
constexpr const char* kTable = "org.a11y.atspi.Table";
constexpr const char* kTableCell = "org.a11y.atspi.TableCell";
constexpr const char* kAction = "org.a11y.atspi.Action";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
constexpr const char* kPrefix = "/org/a11y/atspi/accessible/";
constexpr const char* kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
constexpr const char* kUnknownMethod = "org.freedesktop.DBus.Error.UnknownMethod";
constexpr const char* kUnknownObject = "org.freedesktop.DBus.Error.UnknownObject";

constexpr std::uint32_t kCoordScreen = 0;
constexpr std::uint32_t kCoordWindow = 1;
constexpr std::uint32_t kLayerWidget = 3;
constexpr std::uint32_t kLayerPopup = 5;
constexpr std::uint32_t kLayerWindow = 7;

bool Is(const char* a, const char* b) { return a != nullptr && std::strcmp(a, b) == 0; }

// The node a path names: none for the root and for a path of no node (gone, or never one).
// Ids are decimal without leading zeros, so that each node has exactly one path.
AccessibleNode* NodeOfPath(const char* path) {
    const std::size_t prefix = std::strlen(kPrefix);
    if (std::strncmp(path, kPrefix, prefix) != 0) return nullptr;
    const char* digits = path + prefix;
    if (*digits < '1' || *digits > '9') return nullptr;
    std::uint64_t id = 0;
    for (const char* p = digits; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9' || id > 0xffffffffu / 10) return nullptr;
        id = id * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    if (id > 0xffffffffu) return nullptr;
    AccessibleNode* node = AccessibleNode::Find(static_cast<AccessibleId>(id));
    // A node that has left every exposed tree is gone for the clients too.
    return node != nullptr && node->Window() != kNoWindow ? node : nullptr;
}

// A day cell has no text of its own for the clients: they read a cell's text before its name,
// and its name is the full date where its text is the day's number only.
bool HasText(const AccessibleNode& node) {
    switch (node.Role()) {
        case AccessibleRole::Label:
        case AccessibleRole::SpinButton:
        case AccessibleRole::ColumnHeader:
        case AccessibleRole::ListItem:
            return true;
        default:
            return false;
    }
}

bool HasSelection(const AccessibleNode& node) {
    return node.Role() == AccessibleRole::Table || node.Role() == AccessibleRole::List;
}

int AppendStates(sd_bus_message* reply, const AccessibleNode* node) {
    const std::uint64_t bits = node != nullptr ? AtspiStateBits(*node) : 0;
    return Sd().sd_bus_message_append(reply, "au", 2, static_cast<std::uint32_t>(bits),
                                      static_cast<std::uint32_t>(bits >> 32));
}

// The string of the reply's text: a slice of the node's text with its span.
int AppendSpan(sd_bus_message* reply, const AtspiText& text, AtspiTextSpan span) {
    return Sd().sd_bus_message_append(reply, "sii", text.Slice(span.Start, span.End).c_str(),
                                      span.Start, span.End);
}

}  // namespace

struct AtspiTree::Call {
    sd_bus_message* Message = nullptr;
    const char* Interface = nullptr;
    const char* Member = nullptr;
    AccessibleNode* Node = nullptr;  // null for the application
    sd_bus_message* Reply = nullptr;
    // An error to answer with instead of the reply.
    const char* Error = nullptr;
};

void AtspiTree::ExposeTree(WindowId window, AccessibleNode* root) {
    if (root != nullptr) {
        roots_[window] = root->Id();
    } else {
        roots_.erase(window);
    }
}

void AtspiTree::Attach(sd_bus* bus, const char* uniqueName) {
    bus_ = bus;
    uniqueName_ = uniqueName != nullptr ? uniqueName : "";
}

void AtspiTree::Detach() {
    bus_ = nullptr;
    uniqueName_.clear();
    desktopName_.clear();
    desktopPath_ = kNullPath;
}

void AtspiTree::SetAnnouncement(std::string text, AccessibleId window) {
    announcement_ = std::move(text);
    announcementWindow_ = window;
}

void AtspiTree::SetDesktop(const char* name, const char* path) {
    desktopName_ = name;
    desktopPath_ = path;
}

std::string AtspiTree::PathOf(AccessibleId id) { return kPrefix + std::to_string(id); }

int AtspiTree::AppendReference(sd_bus_message* message, const AccessibleNode* node) const {
    const std::string path = node != nullptr ? PathOf(node->Id()) : std::string(kNullPath);
    return Sd().sd_bus_message_append(message, "(so)", uniqueName_.c_str(), path.c_str());
}

std::vector<const AccessibleNode*> AtspiTree::TopLevels() const {
    std::vector<const AccessibleNode*> result;
    for (const auto& [window, id] : roots_) {
        const AccessibleNode* root = AccessibleNode::Find(id);
        if (root != nullptr && root->Parent() == nullptr) result.push_back(root);
    }
    return result;
}

int AtspiTree::HandleCall(sd_bus_message* message) {
    if (!Sd().sd_bus_message_is_method_call(message, nullptr, nullptr)) return 0;
    const char* path = Sd().sd_bus_message_get_path(message);
    Call call;
    call.Message = message;
    call.Interface = Sd().sd_bus_message_get_interface(message);
    call.Member = Sd().sd_bus_message_get_member(message);
    if (path == nullptr || call.Member == nullptr) return 0;
    if (Is(path, "/org/a11y/atspi/cache") && Is(call.Member, "GetItems")) {
        // The objects are read as they are asked for: the cache starts empty.
        if (Sd().sd_bus_message_new_method_return(message, &call.Reply) >= 0 &&
            Sd().sd_bus_message_append(call.Reply, "a((so)(so)(so)iiassusau)", 0) >= 0) {
            Sd().sd_bus_send(nullptr, call.Reply, nullptr);
        }
        Sd().sd_bus_message_unref(call.Reply);
        return 1;
    }
    if (std::strncmp(path, kPrefix, std::strlen(kPrefix)) != 0) return 0;
    const bool announcement = Is(path, kAnnouncementPath);
    if (!Is(path, kRootPath) && !announcement) {
        call.Node = NodeOfPath(path);
        if (call.Node == nullptr) {
            Sd().sd_bus_reply_method_errorf(message, kUnknownObject, "No such object: %s", path);
            return 1;
        }
    }
    const int r = Sd().sd_bus_message_new_method_return(message, &call.Reply) < 0 ? -ENOMEM
                  : announcement ? OnAnnouncement(call)
                                 : Dispatch(call);
    if (r >= 0 && call.Error == nullptr) {
        Sd().sd_bus_send(nullptr, call.Reply, nullptr);
    } else if (r == -ENOENT) {
        Sd().sd_bus_reply_method_errorf(message, kUnknownMethod, "No method %s.%s on this object",
                                        call.Interface != nullptr ? call.Interface : "",
                                        call.Member);
    } else {
        Sd().sd_bus_reply_method_errorf(message, call.Error != nullptr ? call.Error : kInvalidArgs,
                                        "Invalid arguments for %s", call.Member);
    }
    Sd().sd_bus_message_unref(call.Reply);
    return 1;
}

int AtspiTree::Dispatch(Call& call) {
    const char* i = call.Interface;
    const AccessibleNode* n = call.Node;
    if (Is(i, kProperties)) return OnProperties(call);
    if (Is(i, kAccessible)) return OnAccessible(call);
    if (n == nullptr) return Is(i, kApplication) ? OnApplication(call) : -ENOENT;
    if (Is(i, kComponent)) return OnComponent(call);
    if (Is(i, kText) && HasText(*n)) return OnText(call);
    if (Is(i, kSelection) && HasSelection(*n)) return OnSelection(call);
    if (Is(i, kTable) && n->Role() == AccessibleRole::Table) return OnTable(call);
    if (Is(i, kTableCell) && n->CellPosition()) return OnTableCell(call);
    if (Is(i, kAction) && !n->Actions().empty()) return OnAction(call);
    return -ENOENT;
}

// The notification: a name, the showing states, and its window as parent.
int AtspiTree::OnAnnouncement(Call& call) {
    sd_bus_message* reply = call.Reply;
    const char* m = call.Member;
    const char* interface = nullptr;
    const char* name = nullptr;
    if (Is(call.Interface, kProperties) && Is(m, "Get")) {
        const int r = Sd().sd_bus_message_read(call.Message, "ss", &interface, &name);
        if (r < 0) return r;
        if (!Is(interface, kAccessible)) return -ENOENT;
        if (Is(name, "Name"))
            return Sd().sd_bus_message_append(reply, "v", "s", announcement_.c_str());
        if (Is(name, "ChildCount")) return Sd().sd_bus_message_append(reply, "v", "i", 0);
        if (Is(name, "Parent")) {
            int r2 = Sd().sd_bus_message_open_container(reply, 'v', "(so)");
            if (r2 >= 0) r2 = AppendReference(reply, AccessibleNode::Find(announcementWindow_));
            return r2 < 0 ? r2 : Sd().sd_bus_message_close_container(reply);
        }
        return Sd().sd_bus_message_append(reply, "v", "s", "");
    }
    if (!Is(call.Interface, kAccessible)) return -ENOENT;
    if (Is(m, "GetRole")) return Sd().sd_bus_message_append(reply, "u", kAtspiRoleNotification);
    if (Is(m, "GetRoleName") || Is(m, "GetLocalizedRoleName")) {
        return Sd().sd_bus_message_append(reply, "s", "notification");
    }
    if (Is(m, "GetState")) {
        return Sd().sd_bus_message_append(reply, "au", 2, AtspiAnnouncementStateBits(), 0u);
    }
    if (Is(m, "GetInterfaces")) return Sd().sd_bus_message_append(reply, "as", 1, kAccessible);
    if (Is(m, "GetApplication")) {
        return Sd().sd_bus_message_append(reply, "(so)", uniqueName_.c_str(), kRootPath);
    }
    if (Is(m, "GetIndexInParent")) return Sd().sd_bus_message_append(reply, "i", -1);
    if (Is(m, "GetChildren")) return Sd().sd_bus_message_append(reply, "a(so)", 0);
    if (Is(m, "GetAttributes")) return Sd().sd_bus_message_append(reply, "a{ss}", 0);
    if (Is(m, "GetRelationSet")) return Sd().sd_bus_message_append(reply, "a(ua(so))", 0);
    return -ENOENT;
}

// --- Properties ---

int AtspiTree::OnProperties(Call& call) {
    const char* interface = nullptr;
    if (Is(call.Member, "Get")) {
        const char* name = nullptr;
        const int r = Sd().sd_bus_message_read(call.Message, "ss", &interface, &name);
        if (r < 0) return r;
        return AppendProperty(call.Reply, call.Node, interface, name);
    }
    if (Is(call.Member, "Set")) {
        const char* name = nullptr;
        const int r = Sd().sd_bus_message_read(call.Message, "ss", &interface, &name);
        if (r < 0) return r;
        return SetProperty(call, interface, name);
    }
    if (!Is(call.Member, "GetAll")) return -ENOENT;
    int r = Sd().sd_bus_message_read(call.Message, "s", &interface);
    if (r < 0) return r;
    static const std::map<std::string, std::vector<const char*>> kNames = {
        {kAccessible, {"Name", "Description", "Parent", "ChildCount", "Locale", "AccessibleId"}},
        {kApplication, {"ToolkitName", "Version", "AtspiVersion", "Id"}},
        {kText, {"CharacterCount", "CaretOffset"}},
        {kValue, {"MinimumValue", "MaximumValue", "MinimumIncrement", "CurrentValue", "Text"}},
        {kSelection, {"NSelectedChildren"}},
        {kTable, {"NRows", "NColumns", "Caption", "Summary", "NSelectedRows", "NSelectedColumns"}},
        {kTableCell, {"ColumnSpan", "Position", "RowSpan", "Table"}},
        {kAction, {"NActions"}},
    };
    if ((r = Sd().sd_bus_message_open_container(call.Reply, 'a', "{sv}")) < 0) return r;
    const auto it = kNames.find(interface);
    if (it != kNames.end()) {
        for (const char* name : it->second) {
            Sd().sd_bus_message_open_container(call.Reply, 'e', "sv");
            Sd().sd_bus_message_append(call.Reply, "s", name);
            r = AppendProperty(call.Reply, call.Node, interface, name);
            Sd().sd_bus_message_close_container(call.Reply);
            // A property of an interface the node lacks leaves the dictionary as it was asked:
            // the clients ask GetAll only of the node's interfaces.
            if (r < 0) return r;
        }
    }
    return Sd().sd_bus_message_close_container(call.Reply);
}

int AtspiTree::AppendProperty(sd_bus_message* reply, const AccessibleNode* node,
                              const char* interface, const char* name) const {
    if (Is(interface, kAccessible)) {
        if (Is(name, "Name")) {
            const std::string text = node != nullptr ? node->Name() : host_.ApplicationName();
            return Sd().sd_bus_message_append(reply, "v", "s", text.c_str());
        }
        if (Is(name, "Description")) {
            return Sd().sd_bus_message_append(reply, "v", "s",
                                              node != nullptr ? node->Description().c_str() : "");
        }
        if (Is(name, "Locale") || Is(name, "AccessibleId")) {
            return Sd().sd_bus_message_append(reply, "v", "s", "");
        }
        if (Is(name, "ChildCount")) {
            const int count =
                node != nullptr ? node->ChildCount() : static_cast<int>(TopLevels().size());
            return Sd().sd_bus_message_append(reply, "v", "i", count);
        }
        if (Is(name, "Parent")) {
            int r = Sd().sd_bus_message_open_container(reply, 'v', "(so)");
            if (r < 0) return r;
            if (node == nullptr) {
                r = Sd().sd_bus_message_append(reply, "(so)", desktopName_.c_str(),
                                               desktopPath_.c_str());
            } else if (node->Parent() != nullptr) {
                r = AppendReference(reply, node->Parent());
            } else {
                r = Sd().sd_bus_message_append(reply, "(so)", uniqueName_.c_str(), kRootPath);
            }
            if (r < 0) return r;
            return Sd().sd_bus_message_close_container(reply);
        }
        return -ENOENT;
    }
    if (node == nullptr) {
        if (!Is(interface, kApplication)) return -ENOENT;
        if (Is(name, "ToolkitName")) return Sd().sd_bus_message_append(reply, "v", "s", "Spanly");
        if (Is(name, "Version")) return Sd().sd_bus_message_append(reply, "v", "s", "1");
        if (Is(name, "AtspiVersion")) return Sd().sd_bus_message_append(reply, "v", "s", "2.1");
        if (Is(name, "Id")) return Sd().sd_bus_message_append(reply, "v", "i", applicationId_);
        return -ENOENT;
    }
    if (Is(interface, kText) && HasText(*node)) {
        if (Is(name, "CharacterCount")) {
            return Sd().sd_bus_message_append(reply, "v", "i", AtspiText(node->Text()).Length());
        }
        if (Is(name, "CaretOffset")) {
            return Sd().sd_bus_message_append(reply, "v", "i", node->CaretOffset().value_or(-1));
        }
    } else if (Is(interface, kValue) && node->Value()) {
        const AccessibleValue& v = *node->Value();
        if (Is(name, "MinimumValue")) return Sd().sd_bus_message_append(reply, "v", "d", v.Minimum);
        if (Is(name, "MaximumValue")) return Sd().sd_bus_message_append(reply, "v", "d", v.Maximum);
        if (Is(name, "MinimumIncrement"))
            return Sd().sd_bus_message_append(reply, "v", "d", v.Step);
        if (Is(name, "CurrentValue")) return Sd().sd_bus_message_append(reply, "v", "d", v.Current);
        if (Is(name, "Text")) {
            return Sd().sd_bus_message_append(reply, "v", "s", node->ValueText().c_str());
        }
    } else if (Is(interface, kSelection) && HasSelection(*node)) {
        if (Is(name, "NSelectedChildren")) {
            return Sd().sd_bus_message_append(reply, "v", "i",
                                              static_cast<int>(node->SelectedChildren().size()));
        }
    } else if (Is(interface, kTable) && node->Role() == AccessibleRole::Table) {
        const AccessibleTableShape& shape = node->TableShape();
        if (Is(name, "NRows")) return Sd().sd_bus_message_append(reply, "v", "i", shape.Rows);
        if (Is(name, "NColumns")) return Sd().sd_bus_message_append(reply, "v", "i", shape.Columns);
        if (Is(name, "NSelectedRows") || Is(name, "NSelectedColumns")) {
            return Sd().sd_bus_message_append(reply, "v", "i", 0);
        }
        if (Is(name, "Caption") || Is(name, "Summary")) {
            int r = Sd().sd_bus_message_open_container(reply, 'v', "(so)");
            if (r >= 0) r = AppendReference(reply, nullptr);
            return r < 0 ? r : Sd().sd_bus_message_close_container(reply);
        }
    } else if (Is(interface, kTableCell) && node->CellPosition()) {
        if (Is(name, "ColumnSpan") || Is(name, "RowSpan")) {
            return Sd().sd_bus_message_append(reply, "v", "i", 1);
        }
        if (Is(name, "Position")) {
            return Sd().sd_bus_message_append(reply, "v", "(ii)", node->CellPosition()->Row,
                                              node->CellPosition()->Column);
        }
        if (Is(name, "Table")) {
            int r = Sd().sd_bus_message_open_container(reply, 'v', "(so)");
            if (r >= 0) r = AppendReference(reply, node->Parent());
            return r < 0 ? r : Sd().sd_bus_message_close_container(reply);
        }
    } else if (Is(interface, kAction) && !node->Actions().empty()) {
        if (Is(name, "NActions")) {
            return Sd().sd_bus_message_append(reply, "v", "i",
                                              static_cast<int>(node->Actions().size()));
        }
    }
    return -ENOENT;
}

int AtspiTree::SetProperty(Call& call, const char* interface, const char* name) {
    if (call.Node == nullptr && Is(interface, kApplication) && Is(name, "Id")) {
        return Sd().sd_bus_message_read(call.Message, "v", "i", &applicationId_);
    }
    if (call.Node != nullptr && call.Node->Value() && Is(interface, kValue) &&
        Is(name, "CurrentValue")) {
        double value = 0;
        const int r = Sd().sd_bus_message_read(call.Message, "v", "d", &value);
        if (r < 0) return r;
        if (value != value) return -EINVAL;  // not a number
        Post(*call.Node, AccessibleRequestKind::SetValue, -1, value);
        return 0;
    }
    return -ENOENT;
}

// --- Accessible and Application ---

int AtspiTree::AppendInterfaces(sd_bus_message* reply, const AccessibleNode* node) const {
    std::vector<const char*> names = {kAccessible};
    if (node == nullptr) {
        names.push_back(kApplication);
    } else {
        names.push_back(kComponent);
        if (HasText(*node)) names.push_back(kText);
        if (node->Value()) names.push_back(kValue);
        if (HasSelection(*node)) names.push_back(kSelection);
        if (node->Role() == AccessibleRole::Table) names.push_back(kTable);
        if (node->CellPosition()) names.push_back(kTableCell);
        if (!node->Actions().empty()) names.push_back(kAction);
    }
    int r = Sd().sd_bus_message_open_container(reply, 'a', "s");
    for (const char* name : names) {
        if (r >= 0) r = Sd().sd_bus_message_append(reply, "s", name);
    }
    return r < 0 ? r : Sd().sd_bus_message_close_container(reply);
}

int AtspiTree::OnAccessible(Call& call) {
    const AccessibleNode* n = call.Node;
    sd_bus_message* reply = call.Reply;
    const char* m = call.Member;
    if (Is(m, "GetRole")) {
        return Sd().sd_bus_message_append(
            reply, "u", n != nullptr ? AtspiRoleOf(n->Role()) : kAtspiRoleApplication);
    }
    if (Is(m, "GetRoleName") || Is(m, "GetLocalizedRoleName")) {
        return Sd().sd_bus_message_append(reply, "s",
                                          n != nullptr ? AtspiRoleName(n->Role()) : "application");
    }
    if (Is(m, "GetState")) return AppendStates(reply, n);
    if (Is(m, "GetInterfaces")) return AppendInterfaces(reply, n);
    if (Is(m, "GetApplication")) {
        return Sd().sd_bus_message_append(reply, "(so)", uniqueName_.c_str(), kRootPath);
    }
    if (Is(m, "GetIndexInParent")) {
        if (n == nullptr) return Sd().sd_bus_message_append(reply, "i", -1);
        int index = n->IndexInParent();
        if (n->Parent() == nullptr) {
            const std::vector<const AccessibleNode*> tops = TopLevels();
            index = -1;
            for (std::size_t i = 0; i < tops.size(); ++i) {
                if (tops[i] == n) index = static_cast<int>(i);
            }
        }
        return Sd().sd_bus_message_append(reply, "i", index);
    }
    if (Is(m, "GetChildren")) {
        int r = Sd().sd_bus_message_open_container(reply, 'a', "(so)");
        if (n != nullptr) {
            for (const AccessibleNode* child : n->Children()) {
                if (r >= 0) r = AppendReference(reply, child);
            }
        } else {
            for (const AccessibleNode* top : TopLevels()) {
                if (r >= 0) r = AppendReference(reply, top);
            }
        }
        return r < 0 ? r : Sd().sd_bus_message_close_container(reply);
    }
    if (Is(m, "GetChildAtIndex")) {
        int index = 0;
        const int r = Sd().sd_bus_message_read(call.Message, "i", &index);
        if (r < 0) return r;
        const AccessibleNode* child = nullptr;
        if (n != nullptr) {
            child = n->Child(index);
        } else if (const auto tops = TopLevels();
                   index >= 0 && index < static_cast<int>(tops.size())) {
            child = tops[static_cast<std::size_t>(index)];
        }
        return AppendReference(reply, child);
    }
    if (Is(m, "GetAttributes")) {
        int r = Sd().sd_bus_message_open_container(reply, 'a', "{ss}");
        if (r >= 0 && n != nullptr && n->Live() != AccessibleLive::Off) {
            const char* live = n->Live() == AccessibleLive::Polite ? "polite" : "assertive";
            r = Sd().sd_bus_message_append(reply, "{ss}", "live", live);
            if (r >= 0) r = Sd().sd_bus_message_append(reply, "{ss}", "container-live", live);
        }
        return r < 0 ? r : Sd().sd_bus_message_close_container(reply);
    }
    if (Is(m, "GetRelationSet")) {
        int r = Sd().sd_bus_message_open_container(reply, 'a', "(ua(so))");
        if (n != nullptr) {
            for (const AccessibleRelation& relation : n->Relations()) {
                if (r >= 0) r = Sd().sd_bus_message_open_container(reply, 'r', "ua(so)");
                if (r >= 0)
                    r = Sd().sd_bus_message_append(reply, "u", AtspiRelationOf(relation.Kind));
                if (r >= 0) r = Sd().sd_bus_message_open_container(reply, 'a', "(so)");
                for (const AccessibleId target : relation.Targets) {
                    if (r >= 0) r = AppendReference(reply, AccessibleNode::Find(target));
                }
                if (r >= 0) r = Sd().sd_bus_message_close_container(reply);
                if (r >= 0) r = Sd().sd_bus_message_close_container(reply);
            }
        }
        return r < 0 ? r : Sd().sd_bus_message_close_container(reply);
    }
    return -ENOENT;
}

int AtspiTree::OnApplication(Call& call) {
    if (Is(call.Member, "GetLocale")) {
        std::uint32_t category = 0;
        const int r = Sd().sd_bus_message_read(call.Message, "u", &category);
        return r < 0 ? r : Sd().sd_bus_message_append(call.Reply, "s", "");
    }
    // Clients may ask for a connection of their own; the bus serves as well.
    if (Is(call.Member, "GetApplicationBusAddress")) {
        return Sd().sd_bus_message_append(call.Reply, "s", "");
    }
    return -ENOENT;
}

// --- Component ---

Rect AtspiTree::ScreenBounds(const AccessibleNode& node) const {
    const Rect& b = node.Bounds();
    const Point origin = host_.ClientToScreen(node.Window(), {b.Left, b.Top});
    return Rect::FromBounds(origin.X, origin.Y, b.Width(), b.Height());
}

Rect AtspiTree::BoundsIn(const AccessibleNode& node, std::uint32_t coordinateType) const {
    if (coordinateType == kCoordScreen) return ScreenBounds(node);
    if (coordinateType == kCoordWindow) return node.Bounds();
    // Relative to the parent, wherever that is drawn.
    const Rect screen = ScreenBounds(node);
    if (node.Parent() == nullptr) return screen;
    const Rect parent = ScreenBounds(*node.Parent());
    return screen.Offset(-parent.Left, -parent.Top);
}

int AtspiTree::OnComponent(Call& call) {
    const AccessibleNode& n = *call.Node;
    sd_bus_message* reply = call.Reply;
    const char* m = call.Member;
    std::uint32_t type = 0;
    if (Is(m, "GetExtents") || Is(m, "GetPosition")) {
        const int r = Sd().sd_bus_message_read(call.Message, "u", &type);
        if (r < 0) return r;
        if (type > 2) return -EINVAL;
        const Rect b = BoundsIn(n, type);
        return Is(m, "GetPosition") ? Sd().sd_bus_message_append(reply, "ii", b.Left, b.Top)
                                    : Sd().sd_bus_message_append(reply, "(iiii)", b.Left, b.Top,
                                                                 b.Width(), b.Height());
    }
    if (Is(m, "GetSize")) {
        return Sd().sd_bus_message_append(reply, "ii", n.Bounds().Width(), n.Bounds().Height());
    }
    if (Is(m, "Contains") || Is(m, "GetAccessibleAtPoint")) {
        int x = 0;
        int y = 0;
        const int r = Sd().sd_bus_message_read(call.Message, "iiu", &x, &y, &type);
        if (r < 0) return r;
        if (type > 2) return -EINVAL;
        if (Is(m, "Contains")) {
            return Sd().sd_bus_message_append(reply, "b", BoundsIn(n, type).Contains({x, y}));
        }
        // The deepest child under the point, compared in screen coordinates.
        Point at{x, y};
        if (type != kCoordScreen) {
            const Rect own = BoundsIn(n, type);
            const Rect screen = ScreenBounds(n);
            at = {x - own.Left + screen.Left, y - own.Top + screen.Top};
        }
        const AccessibleNode* hit = nullptr;
        for (const AccessibleNode* level = &n; level != nullptr;) {
            const AccessibleNode* next = nullptr;
            for (const AccessibleNode* child : level->Children()) {
                if (child->Window() == n.Window() && ScreenBounds(*child).Contains(at)) {
                    next = child;
                }
            }
            if (next != nullptr) hit = next;
            level = next;
        }
        return AppendReference(reply, hit);
    }
    if (Is(m, "GetLayer")) {
        const bool root = n.Parent() == nullptr;
        return Sd().sd_bus_message_append(reply, "u",
                                          root                               ? kLayerWindow
                                          : n.Role() == AccessibleRole::List ? kLayerPopup
                                                                             : kLayerWidget);
    }
    if (Is(m, "GetMDIZOrder")) return Sd().sd_bus_message_append(reply, "n", std::int16_t{0});
    if (Is(m, "GetAlpha")) return Sd().sd_bus_message_append(reply, "d", 1.0);
    if (Is(m, "GrabFocus")) {
        const bool can = n.Has(AccessibleState::Focusable);
        if (can) Post(n, AccessibleRequestKind::GrabFocus);
        return Sd().sd_bus_message_append(reply, "b", can);
    }
    if (Is(m, "SetExtents") || Is(m, "SetPosition") || Is(m, "SetSize") || Is(m, "ScrollTo") ||
        Is(m, "ScrollToPoint")) {
        // Nothing of the window moves for a client.
        return Sd().sd_bus_message_append(reply, "b", false);
    }
    return -ENOENT;
}

// --- Text ---

int AtspiTree::OnText(Call& call) {
    const AccessibleNode& n = *call.Node;
    const AtspiText text(n.Text());
    sd_bus_message* reply = call.Reply;
    const char* m = call.Member;
    int offset = 0;
    int end = 0;
    std::uint32_t kind = 0;
    if (Is(m, "GetText")) {
        const int r = Sd().sd_bus_message_read(call.Message, "ii", &offset, &end);
        return r < 0 ? r : Sd().sd_bus_message_append(reply, "s", text.Slice(offset, end).c_str());
    }
    if (Is(m, "GetTextAtOffset") || Is(m, "GetTextBeforeOffset") || Is(m, "GetTextAfterOffset") ||
        Is(m, "GetStringAtOffset")) {
        const int r = Sd().sd_bus_message_read(call.Message, "iu", &offset, &kind);
        if (r < 0) return r;
        if (Is(m, "GetStringAtOffset")) {
            return AppendSpan(reply, text, text.At(offset, AtspiText::OfGranularity(kind)));
        }
        const AtspiText::Unit unit = AtspiText::OfBoundary(kind);
        const AtspiTextSpan span = Is(m, "GetTextAtOffset")       ? text.At(offset, unit)
                                   : Is(m, "GetTextBeforeOffset") ? text.Before(offset, unit)
                                                                  : text.After(offset, unit);
        return AppendSpan(reply, text, span);
    }
    if (Is(m, "GetCharacterAtOffset")) {
        const int r = Sd().sd_bus_message_read(call.Message, "i", &offset);
        if (r < 0) return r;
        const int code = static_cast<int>(text.CodePoint(offset));
        return Sd().sd_bus_message_append(reply, "i", code);
    }
    if (Is(m, "GetCharacterExtents") || Is(m, "GetRangeExtents")) {
        int r = Sd().sd_bus_message_read(call.Message, "i", &offset);
        if (r >= 0 && Is(m, "GetRangeExtents"))
            r = Sd().sd_bus_message_read(call.Message, "i", &end);
        if (r >= 0) r = Sd().sd_bus_message_read(call.Message, "u", &kind);
        if (r < 0) return r;
        if (kind > 2) return -EINVAL;
        if (Is(m, "GetCharacterExtents")) end = offset + 1;
        // The characters' own boxes where the owner gives them, else the node's.
        const std::vector<Rect>& boxes = n.CharacterBounds();
        Rect area;
        for (int i = std::max(offset, 0); i < end && i < static_cast<int>(boxes.size()); ++i) {
            area = area.Union(boxes[static_cast<std::size_t>(i)]);
        }
        const Rect own = BoundsIn(n, kind);
        if (area.IsEmpty()) {
            area = own;
        } else {
            area = area.Offset(own.Left - n.Bounds().Left, own.Top - n.Bounds().Top);
        }
        return Sd().sd_bus_message_append(reply, "iiii", area.Left, area.Top, area.Width(),
                                          area.Height());
    }
    if (Is(m, "GetOffsetAtPoint")) {
        int x = 0;
        int y = 0;
        const int r = Sd().sd_bus_message_read(call.Message, "iiu", &x, &y, &kind);
        if (r < 0) return r;
        if (kind > 2) return -EINVAL;
        const Rect own = BoundsIn(n, kind);
        const std::vector<Rect>& boxes = n.CharacterBounds();
        int found = -1;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Rect box = boxes[i].Offset(own.Left - n.Bounds().Left, own.Top - n.Bounds().Top);
            if (box.Contains({x, y})) found = static_cast<int>(i);
        }
        return Sd().sd_bus_message_append(reply, "i", found);
    }
    if (Is(m, "GetNSelections")) {
        const auto& sel = n.TextSelection();
        return Sd().sd_bus_message_append(reply, "i", sel && sel->End > sel->Start ? 1 : 0);
    }
    if (Is(m, "GetSelection")) {
        int index = 0;
        const int r = Sd().sd_bus_message_read(call.Message, "i", &index);
        if (r < 0) return r;
        const auto& sel = n.TextSelection();
        if (index != 0 || !sel || sel->End <= sel->Start) {
            return Sd().sd_bus_message_append(reply, "ii", 0, 0);
        }
        return Sd().sd_bus_message_append(reply, "ii", sel->Start, sel->End);
    }
    if (Is(m, "GetAttributes") || Is(m, "GetAttributeRun")) {
        int r = Sd().sd_bus_message_read(call.Message, "i", &offset);
        if (r < 0) return r;
        if (Is(m, "GetAttributeRun")) {
            int includeDefaults = 0;
            if ((r = Sd().sd_bus_message_read(call.Message, "b", &includeDefaults)) < 0) return r;
        }
        return Sd().sd_bus_message_append(reply, "a{ss}ii", 0, 0, text.Length());
    }
    if (Is(m, "GetDefaultAttributes") || Is(m, "GetDefaultAttributeSet")) {
        return Sd().sd_bus_message_append(reply, "a{ss}", 0);
    }
    if (Is(m, "GetAttributeValue")) {
        const char* name = nullptr;
        const int r = Sd().sd_bus_message_read(call.Message, "is", &offset, &name);
        return r < 0 ? r : Sd().sd_bus_message_append(reply, "s", "");
    }
    if (Is(m, "SetCaretOffset") || Is(m, "AddSelection") || Is(m, "RemoveSelection") ||
        Is(m, "SetSelection") || Is(m, "ScrollSubstringTo")) {
        // The caret and the selection follow the user's keys only.
        return Sd().sd_bus_message_append(reply, "b", false);
    }
    return -ENOENT;
}

// --- Selection ---

int AtspiTree::OnSelection(Call& call) {
    const AccessibleNode& n = *call.Node;
    sd_bus_message* reply = call.Reply;
    const char* m = call.Member;
    const std::vector<AccessibleNode*> selected = n.SelectedChildren();
    if (Is(m, "SelectAll") || Is(m, "ClearSelection")) {
        // One child is always selected: neither all nor none can be.
        return Sd().sd_bus_message_append(reply, "b", false);
    }
    int index = 0;
    const int r = Sd().sd_bus_message_read(call.Message, "i", &index);
    if (r < 0) return r;
    if (Is(m, "GetSelectedChild")) {
        const AccessibleNode* child = index >= 0 && index < static_cast<int>(selected.size())
                                          ? selected[static_cast<std::size_t>(index)]
                                          : nullptr;
        return AppendReference(reply, child);
    }
    const AccessibleNode* child = n.Child(index);
    if (Is(m, "IsChildSelected")) {
        return Sd().sd_bus_message_append(
            reply, "b", child != nullptr && child->Has(AccessibleState::Selected));
    }
    if (Is(m, "SelectChild")) {
        const bool can = child != nullptr && child->Has(AccessibleState::Selectable);
        if (can) Post(n, AccessibleRequestKind::SelectChild, index);
        return Sd().sd_bus_message_append(reply, "b", can);
    }
    if (Is(m, "DeselectSelectedChild") || Is(m, "DeselectChild")) {
        return Sd().sd_bus_message_append(reply, "b", false);
    }
    return -ENOENT;
}

// --- Table and TableCell ---

int AtspiTree::OnTable(Call& call) {
    const AccessibleNode& n = *call.Node;
    sd_bus_message* reply = call.Reply;
    const char* m = call.Member;
    if (Is(m, "GetSelectedRows") || Is(m, "GetSelectedColumns")) {
        return Sd().sd_bus_message_append(reply, "ai", 0);
    }
    int a = 0;
    int b = 0;
    const bool two = Is(m, "GetAccessibleAt") || Is(m, "GetIndexAt") || Is(m, "GetRowExtentAt") ||
                     Is(m, "GetColumnExtentAt") || Is(m, "IsSelected");
    int r = Sd().sd_bus_message_read(call.Message, "i", &a);
    if (r >= 0 && two) r = Sd().sd_bus_message_read(call.Message, "i", &b);
    if (r < 0) return r;
    const AccessibleNode* cell = two ? n.CellAt(a, b) : nullptr;
    if (Is(m, "GetAccessibleAt")) return AppendReference(reply, cell);
    if (Is(m, "GetIndexAt")) {
        return Sd().sd_bus_message_append(reply, "i", cell != nullptr ? cell->IndexInParent() : -1);
    }
    if (Is(m, "GetRowExtentAt") || Is(m, "GetColumnExtentAt")) {
        return Sd().sd_bus_message_append(reply, "i", cell != nullptr ? 1 : 0);
    }
    if (Is(m, "IsSelected")) {
        return Sd().sd_bus_message_append(reply, "b",
                                          cell != nullptr && cell->Has(AccessibleState::Selected));
    }
    const AccessibleNode* child = n.Child(a);
    const bool isCell = child != nullptr && child->CellPosition().has_value();
    const int row = isCell ? child->CellPosition()->Row : -1;
    const int column = isCell ? child->CellPosition()->Column : -1;
    if (Is(m, "GetRowAtIndex")) return Sd().sd_bus_message_append(reply, "i", row);
    if (Is(m, "GetColumnAtIndex")) return Sd().sd_bus_message_append(reply, "i", column);
    if (Is(m, "GetRowColumnExtentsAtIndex")) {
        return Sd().sd_bus_message_append(reply, "biiiib", isCell, row, column, 1, 1,
                                          isCell && child->Has(AccessibleState::Selected));
    }
    if (Is(m, "GetColumnHeader")) return AppendReference(reply, n.ColumnHeader(a));
    if (Is(m, "GetRowHeader")) return AppendReference(reply, nullptr);
    if (Is(m, "GetColumnDescription")) {
        const AccessibleNode* header = n.ColumnHeader(a);
        return Sd().sd_bus_message_append(reply, "s",
                                          header != nullptr ? header->Name().c_str() : "");
    }
    if (Is(m, "GetRowDescription")) return Sd().sd_bus_message_append(reply, "s", "");
    if (Is(m, "IsRowSelected") || Is(m, "IsColumnSelected") || Is(m, "AddRowSelection") ||
        Is(m, "AddColumnSelection") || Is(m, "RemoveRowSelection") ||
        Is(m, "RemoveColumnSelection")) {
        return Sd().sd_bus_message_append(reply, "b", false);
    }
    return -ENOENT;
}

int AtspiTree::OnTableCell(Call& call) {
    const AccessibleNode& n = *call.Node;
    sd_bus_message* reply = call.Reply;
    const char* m = call.Member;
    const AccessibleCellPosition position = *n.CellPosition();
    if (Is(m, "GetRowColumnSpan")) {
        return Sd().sd_bus_message_append(reply, "iiii", position.Row, position.Column, 1, 1);
    }
    if (Is(m, "GetColumnHeaderCells") || Is(m, "GetRowHeaderCells")) {
        int r = Sd().sd_bus_message_open_container(reply, 'a', "(so)");
        const AccessibleNode* table = n.Parent();
        if (r >= 0 && Is(m, "GetColumnHeaderCells") && table != nullptr &&
            position.Row >= table->TableShape().HeaderRows) {
            if (const AccessibleNode* header = table->ColumnHeader(position.Column)) {
                r = AppendReference(reply, header);
            }
        }
        return r < 0 ? r : Sd().sd_bus_message_close_container(reply);
    }
    return -ENOENT;
}

// --- Action ---

int AtspiTree::OnAction(Call& call) {
    const AccessibleNode& n = *call.Node;
    sd_bus_message* reply = call.Reply;
    const char* m = call.Member;
    const std::vector<AccessibleAction>& actions = n.Actions();
    if (Is(m, "GetActions")) {
        int r = Sd().sd_bus_message_open_container(reply, 'a', "(sss)");
        for (const AccessibleAction& action : actions) {
            if (r >= 0) {
                r = Sd().sd_bus_message_append(reply, "(sss)", action.Name.c_str(),
                                               action.Description.c_str(),
                                               action.KeyBinding.c_str());
            }
        }
        return r < 0 ? r : Sd().sd_bus_message_close_container(reply);
    }
    int index = 0;
    const int r = Sd().sd_bus_message_read(call.Message, "i", &index);
    if (r < 0) return r;
    const bool valid = index >= 0 && index < static_cast<int>(actions.size());
    if (Is(m, "DoAction")) {
        if (valid) Post(n, AccessibleRequestKind::DoAction, index);
        return Sd().sd_bus_message_append(reply, "b", valid);
    }
    if (!valid) {
        call.Error = kInvalidArgs;
        return -EINVAL;
    }
    const AccessibleAction& action = actions[static_cast<std::size_t>(index)];
    if (Is(m, "GetName") || Is(m, "GetLocalizedName")) {
        return Sd().sd_bus_message_append(reply, "s", action.Name.c_str());
    }
    if (Is(m, "GetDescription"))
        return Sd().sd_bus_message_append(reply, "s", action.Description.c_str());
    if (Is(m, "GetKeyBinding"))
        return Sd().sd_bus_message_append(reply, "s", action.KeyBinding.c_str());
    return -ENOENT;
}

void AtspiTree::Post(const AccessibleNode& node, AccessibleRequestKind kind, int index,
                     double value) const {
    Message m = Message::For(node.Window(), MessageKind::AccessibilityRequest);
    m.Request.Kind = kind;
    m.Request.Node = node.Id();
    m.Request.Index = index;
    m.Request.Value = value;
    host_.PostRequest(m);
}

}  // namespace spanly
