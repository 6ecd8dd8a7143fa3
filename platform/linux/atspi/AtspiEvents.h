// The model's events as AT-SPI2 signals: focus, states, the active descendant, selection,
// property, value and text changes, bounds and the text's bounds, children and windows, each from
// the object it is about.
// A change of a live text (the counts) is announced too, once the program has handled the
// message that made it: the clients of this AT-SPI2 generation follow text changes only where the
// focus is, but every screen reader speaks a notification that shows, so the announcement is a
// notification object that shows with the live texts and their captions.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "platform/accessibility/AccessibilityEvent.h"
#include "platform/linux/atspi/AtspiTree.h"

namespace spanly {

class AtspiEvents {
  public:
    explicit AtspiEvents(AtspiTree& tree) : tree_(tree) {}

    void Raise(const AccessibilityEvent& event);
    // Tells of the active window and its focus as of a newly activated window: what a client
    // that came before the registry embedded the program has not heard, since events raised
    // before that are not sent.
    void AnnounceActiveWindow() const;
    // Sends what waits for the end of the message that raised it: the caret moves of the
    // focused field, and the announcement of the live texts that changed.
    void Flush();

  private:
    // Sends one event signal from the object at the path; the variant holds what `append` puts
    // in it (an integer 0 when it puts nothing).
    void Send(const std::string& path, const char* interface, const char* member,
              const char* detail, int detail1, int detail2,
              const std::function<int(sd_bus_message*)>& append) const;
    void SendObject(AccessibleId node, const char* member, const char* detail = "", int detail1 = 0,
                    int detail2 = 0) const;
    void SendTopLevelChange(AccessibleId root, bool added) const;

    AtspiTree& tree_;
    WindowId liveChanged_ = kNoWindow;
    std::set<AccessibleId> caretMoved_;
};

}  // namespace spanly
