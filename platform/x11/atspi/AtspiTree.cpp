#include "platform/x11/atspi/AtspiTree.h"

#include <cstring>

#include <systemd/sd-bus.h>

namespace spanly {
namespace {

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kApplication = "org.a11y.atspi.Application";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
constexpr const char* kPrefix = "/org/a11y/atspi/accessible";
constexpr std::uint32_t kRoleApplication = 75;

bool Is(const char* a, const char* b) { return a != nullptr && std::strcmp(a, b) == 0; }

}  // namespace

void AtspiTree::Attach(sd_bus* bus, const char* uniqueName) {
    bus_ = bus;
    uniqueName_ = uniqueName != nullptr ? uniqueName : "";
}

void AtspiTree::Detach() {
    bus_ = nullptr;
    uniqueName_.clear();
    desktopName_.clear();
    desktopPath_ = "/org/a11y/atspi/null";
}

void AtspiTree::SetDesktop(const char* name, const char* path) {
    desktopName_ = name;
    desktopPath_ = path;
}

int AtspiTree::HandleCall(sd_bus_message* call) {
    if (!sd_bus_message_is_method_call(call, nullptr, nullptr)) return 0;
    const char* path = sd_bus_message_get_path(call);
    const char* interface = sd_bus_message_get_interface(call);
    const char* member = sd_bus_message_get_member(call);
    if (Is(path, "/org/a11y/atspi/cache") && Is(member, "GetItems")) {
        // The objects are read as they are asked for: the cache starts empty.
        sd_bus_message* reply = nullptr;
        if (sd_bus_message_new_method_return(call, &reply) >= 0 &&
            sd_bus_message_append(reply, "a((so)(so)(so)iiassusau)", 0) >= 0) {
            sd_bus_send(nullptr, reply, nullptr);
        }
        sd_bus_message_unref(reply);
        return 1;
    }
    if (path == nullptr || std::strncmp(path, kPrefix, std::strlen(kPrefix)) != 0) return 0;
    if (Is(path, kRootPath)) return HandleRoot(call, interface, member);
    sd_bus_reply_method_errorf(call, "org.freedesktop.DBus.Error.UnknownObject",
                               "No such object: %s", path);
    return 1;
}

int AtspiTree::AppendRootProperty(sd_bus_message* reply, const char* interface, const char* name) {
    if (Is(interface, kAccessible)) {
        if (Is(name, "Name"))
            return sd_bus_message_append(reply, "v", "s", host_.ApplicationName().c_str());
        if (Is(name, "Description") || Is(name, "Locale") || Is(name, "AccessibleId")) {
            return sd_bus_message_append(reply, "v", "s", "");
        }
        if (Is(name, "Parent")) {
            return sd_bus_message_append(reply, "v", "(so)", desktopName_.c_str(),
                                         desktopPath_.c_str());
        }
        if (Is(name, "ChildCount")) return sd_bus_message_append(reply, "v", "i", 0);
    } else if (Is(interface, kApplication)) {
        if (Is(name, "ToolkitName")) return sd_bus_message_append(reply, "v", "s", "Spanly");
        if (Is(name, "Version") || Is(name, "AtspiVersion")) {
            return sd_bus_message_append(reply, "v", "s", Is(name, "AtspiVersion") ? "2.1" : "1");
        }
        if (Is(name, "Id")) return sd_bus_message_append(reply, "v", "i", applicationId_);
    }
    return -ENOENT;
}

int AtspiTree::HandleRoot(sd_bus_message* call, const char* interface, const char* member) {
    sd_bus_message* reply = nullptr;
    int r = -ENOENT;
    if (Is(interface, kProperties) && Is(member, "Get")) {
        const char* iface = nullptr;
        const char* name = nullptr;
        if (sd_bus_message_read(call, "ss", &iface, &name) >= 0 &&
            sd_bus_message_new_method_return(call, &reply) >= 0) {
            r = AppendRootProperty(reply, iface, name);
        }
    } else if (Is(interface, kProperties) && Is(member, "Set")) {
        const char* iface = nullptr;
        const char* name = nullptr;
        int id = 0;
        if (sd_bus_message_read(call, "ss", &iface, &name) >= 0 && Is(iface, kApplication) &&
            Is(name, "Id") && sd_bus_message_read(call, "v", "i", &id) >= 0) {
            applicationId_ = id;
            r = sd_bus_message_new_method_return(call, &reply);
        }
    } else if (Is(interface, kAccessible)) {
        if (sd_bus_message_new_method_return(call, &reply) < 0) return 1;
        if (Is(member, "GetRole")) {
            r = sd_bus_message_append(reply, "u", kRoleApplication);
        } else if (Is(member, "GetRoleName") || Is(member, "GetLocalizedRoleName")) {
            r = sd_bus_message_append(reply, "s", "application");
        } else if (Is(member, "GetChildren")) {
            r = sd_bus_message_append(reply, "a(so)", 0);
        } else if (Is(member, "GetIndexInParent")) {
            r = sd_bus_message_append(reply, "i", -1);
        } else if (Is(member, "GetState")) {
            r = sd_bus_message_append(reply, "au", 2, 0u, 0u);
        } else if (Is(member, "GetAttributes")) {
            r = sd_bus_message_append(reply, "a{ss}", 0);
        } else if (Is(member, "GetRelationSet")) {
            r = sd_bus_message_append(reply, "a(ua(so))", 0);
        } else if (Is(member, "GetApplication")) {
            r = sd_bus_message_append(reply, "(so)", uniqueName_.c_str(), kRootPath);
        } else if (Is(member, "GetInterfaces")) {
            r = sd_bus_message_append(reply, "as", 2, kAccessible, kApplication);
        }
    } else if (Is(interface, kApplication)) {
        if (sd_bus_message_new_method_return(call, &reply) < 0) return 1;
        if (Is(member, "GetLocale")) {
            r = sd_bus_message_append(reply, "s", "");
        } else if (Is(member, "GetApplicationBusAddress")) {
            r = sd_bus_message_append(reply, "s", "");
        }
    }
    if (r >= 0 && reply != nullptr) {
        sd_bus_send(nullptr, reply, nullptr);
    } else {
        sd_bus_reply_method_errorf(call, "org.freedesktop.DBus.Error.UnknownMethod",
                                   "No such method or property");
    }
    sd_bus_message_unref(reply);
    return 1;
}

}  // namespace spanly
