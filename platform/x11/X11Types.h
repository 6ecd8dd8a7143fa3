// The few Xlib types that the backend's headers name, declared without Xlib: its macros (None,
// Bool, Status, True, False) would break the names of every file that includes them. The source
// files include Xlib itself, last.
#pragma once

struct _XDisplay;
struct _XGC;
struct _XIC;
struct _XIM;
union _XEvent;

namespace spanly {

using XAtom = unsigned long;
using XColormapId = unsigned long;
using XTime = unsigned long;
using XWindowId = unsigned long;

}  // namespace spanly
