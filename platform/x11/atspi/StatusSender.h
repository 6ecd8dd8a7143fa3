// Whose word on the desktop's accessibility status is believed: the bus launcher's. Any client of
// the session bus may emit a signal that looks like the launcher's, or send one to the program
// alone, so a status signal counts only from the current owner of org.a11y.Bus as the bus itself
// tells it (asked once, then followed). Both readers of the status keep one; it speaks no D-Bus.
#pragma once

#include <string>
#include <string_view>

namespace spanly {

class StatusSender {
  public:
    static constexpr const char* kService = "org.a11y.Bus";
    static constexpr const char* kBus = "org.freedesktop.DBus";
    // The rules to add, in this order, with the owner asked between them: a status signal then
    // never comes before the owner is known. Each names its sender, so the bus forwards no
    // other's broadcast; a signal sent to the program alone still comes, and is checked.
    static constexpr const char* kOwnerChangedRule =
        "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
        "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='org.a11y.Bus'";
    static constexpr const char* kStatusChangedRule =
        "type='signal',sender='org.a11y.Bus',interface='org.freedesktop.DBus.Properties',"
        "member='PropertiesChanged',path='/org/a11y/bus',arg0='org.a11y.Status'";

    // The answer to GetNameOwner: the owner's unique name, empty for none.
    void SetOwner(std::string_view owner) { owner_ = owner; }
    // A NameOwnerChanged signal: followed only from the bus itself and for the launcher's name.
    void OwnerChanged(std::string_view sender, std::string_view name, std::string_view newOwner);
    // Whether a status signal from this sender (a unique name, as the bus gives every signal) is
    // the launcher's.
    bool Believes(std::string_view sender) const;

  private:
    std::string owner_;
};

}  // namespace spanly
