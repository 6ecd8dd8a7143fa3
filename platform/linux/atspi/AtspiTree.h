// The program's accessible objects as the AT-SPI2 bus sees them: each node of the exposed trees
// at /org/a11y/atspi/accessible/<id>, the application at .../root with the forms and boxes as its
// children, and the announcement. Their interfaces' tables are put on the bus (see
// AtspiInterface), and what the interfaces' answers share is here: references, bounds in the
// client's coordinates, and requests. A call only reads the model; what would change it (an
// action, a choice, a value) is answered at once and handed to the program's loop as a request
// message.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Message.h"
#include "platform/accessibility/AccessibleNode.h"

#include <systemd/sd-bus.h>

namespace spanly {

class AtspiTree {
  public:
    static constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
    static constexpr const char* kNullPath = "/org/a11y/atspi/null";
    // The notification that announces the live texts (see AtspiEvents).
    static constexpr const char* kAnnouncementPath = "/org/a11y/atspi/accessible/announcement";
    // The coordinate types of the clients' calls; a third is relative to the parent.
    static constexpr std::uint32_t kCoordScreen = 0;
    static constexpr std::uint32_t kCoordWindow = 1;

    // What the backend tells of the program and does for the tree.
    class Host {
      public:
        virtual ~Host() = default;
        virtual std::string ApplicationName() const = 0;
        virtual Point ClientToScreen(WindowId window, Point client) const = 0;
        // Posts a client's request to the program's queue.
        virtual void PostRequest(const Message& request) = 0;
    };

    explicit AtspiTree(Host& host) : host_(host) {}

    // The windows' trees, kept whether or not a bus is there.
    void ExposeTree(WindowId window, AccessibleNode* root);
    const std::map<WindowId, AccessibleId>& Roots() const { return roots_; }

    // The bus the objects are on, once it has given the program its unique name: the objects'
    // tables are put on it, for as long as it is open. False when they could not be.
    bool Attach(sd_bus* bus, const char* uniqueName);
    void Detach();
    bool Attached() const { return bus_ != nullptr; }
    // Whether the registry has embedded the program. Until then no client knows its objects, and
    // an event (a tree filled in as the bridge comes up) would reach a screen reader already
    // listening as a change in a window it cannot place; once embedded, the active window is
    // announced whole instead.
    bool Embedded() const { return Attached() && !desktopName_.empty(); }
    sd_bus* Bus() const { return bus_; }
    // The registry's desktop, the application's parent.
    void SetDesktop(const char* name, const char* path);
    const std::string& UniqueName() const { return uniqueName_; }
    // What the announcement says now, and the window root it is shown over.
    void SetAnnouncement(std::string text, AccessibleId window);

    // Refuses a call of a standard interface whose arguments are not its own, which sd-bus's
    // answers of the properties and of the peer would take: 1 when refused, 0 otherwise.
    static int RefuseMalformedCall(sd_bus_message* call);

    // A node's object path, and the reference (bus name, path) that names it to a client.
    static std::string PathOf(AccessibleId id);
    // The node that a path names; null for the application, and for a path of no node (gone, or
    // never one).
    static AccessibleNode* NodeOfPath(const char* path);
    int AppendReference(sd_bus_message* message, const AccessibleNode* node) const;
    // The reference of the registry's desktop.
    int AppendDesktop(sd_bus_message* message) const;
    // The application's children: the roots without a parent (the forms and boxes).
    std::vector<const AccessibleNode*> TopLevels() const;
    std::string ApplicationName() const { return host_.ApplicationName(); }
    // The application's id, as the registry sets it.
    int ApplicationId() const { return applicationId_; }
    void SetApplicationId(int id) { applicationId_ = id; }
    const std::string& Announcement() const { return announcement_; }
    AccessibleId AnnouncementWindow() const { return announcementWindow_; }

    // A node's bounds on the screen, and in a call's coordinate type (at most 2).
    Rect ScreenBounds(const AccessibleNode& node) const;
    Rect BoundsIn(const AccessibleNode& node, std::uint32_t coordinateType) const;
    // Posts a client's request about the node to the program's loop.
    void Post(const AccessibleNode& node, AccessibleRequestKind kind, int index = -1,
              double value = 0) const;

  private:
    // sd-bus's question for an interface's table: whether the object at the path has it.
    static int FindObject(sd_bus* bus, const char* path, const char* interface, void* tree,
                          void** found, sd_bus_error* error);

    Host& host_;
    std::map<WindowId, AccessibleId> roots_;
    sd_bus* bus_ = nullptr;
    std::string uniqueName_;
    std::string desktopName_;
    std::string desktopPath_ = kNullPath;
    int applicationId_ = 0;
    std::string announcement_;
    AccessibleId announcementWindow_ = kNoAccessible;
};

}  // namespace spanly
