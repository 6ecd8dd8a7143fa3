/*
 * Reads and writes window properties over Xlib. The reader asks the server for at most the items
 * wanted, keeps the result only when type, format and item count match what the caller asked for,
 * and frees Xlib's copy on every path. The writers replace the whole property in one request.
 */
#include "platform/x11/X11Property.h"

#include <algorithm>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace spanly {

std::optional<X11PropertyValue> ReadProperty(Display* display, XWindowId window, XAtom property,
                                             XAtom type, int format, unsigned long minItems,
                                             unsigned long maxItems, bool remove) {
    // The length is asked for in 32-bit units, whatever the format.
    const long units = static_cast<long>(format == 8 ? (maxItems + 3) / 4 : maxItems);
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // With format 8 and maxItems 5 the request asks for 2 units, 8 bytes; the surplus beyond 5 is
    // cut off below.
    if (XGetWindowProperty(display, window, property, 0, units, remove ? 1 : 0, type, &actualType,
                           &actualFormat, &count, &after, &data) != Success) {
        return std::nullopt;
    }
    // Stays empty, and so reads as absent, when the property is missing, of another type or
    // format, or shorter than minItems.
    std::optional<X11PropertyValue> value;
    const bool typeFits = type == kAnyPropertyType || actualType == type;
    if (data != nullptr && typeFits && actualFormat == format && count >= minItems) {
        value.emplace();
        value->Type = actualType;
        // The server may hand back more items than maxItems: the rounding up to whole units above
        // can add up to 3 bytes.
        count = std::min(count, maxItems);
        if (format == 8) {
            value->Bytes.assign(reinterpret_cast<const char*>(data), count);
        } else {
            const long* items = reinterpret_cast<const long*>(data);
            value->Longs.assign(items, items + count);
        }
    }
    // Xlib allocates the data even for a value that was refused, so it is freed here rather than
    // only on success.
    if (data != nullptr) XFree(data);
    return value;
}

void WriteBytesProperty(Display* display, XWindowId window, XAtom property, XAtom type,
                        std::string_view bytes) {
    XChangeProperty(display, window, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
}

void WriteLongsProperty(Display* display, XWindowId window, XAtom property, XAtom type,
                        const std::vector<long>& items) {
    XChangeProperty(display, window, property, type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(items.data()),
                    static_cast<int>(items.size()));
}

}  // namespace spanly
