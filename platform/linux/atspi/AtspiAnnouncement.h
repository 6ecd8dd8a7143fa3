// The announcement's object (see AtspiEvents), a notification: a name, the showing states and
// its window as parent, through the Accessible interface alone. Its table, on its own path.
#pragma once

#include <systemd/sd-bus.h>

namespace spanly {

extern const sd_bus_vtable kAtspiAnnouncementTable[];

}  // namespace spanly
