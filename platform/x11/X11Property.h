// Window properties. Everything the backend reads from the server goes through the one checked
// reader: a property is another client's writing, and its type, format and length are trusted
// only once they have been checked.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/x11/X11Types.h"

namespace spanly {

struct X11PropertyValue {
    XAtom Type = 0;
    std::string Bytes;        // the items of a format-8 property
    std::vector<long> Longs;  // the items of a format-32 property, one long each as Xlib gives them
};

// A property read whole, up to maxItems items: there only when it exists with the type asked for
// (any type for kAnyPropertyType), the format asked for (8 or 32) and at least minItems items.
// With `remove` the server deletes it once it has been read whole.
std::optional<X11PropertyValue> ReadProperty(_XDisplay* display, XWindowId window, XAtom property,
                                             XAtom type, int format, unsigned long minItems,
                                             unsigned long maxItems, bool remove = false);
constexpr XAtom kAnyPropertyType = 0;

// Writes a format-8 property of the given type.
void WriteBytesProperty(_XDisplay* display, XWindowId window, XAtom property, XAtom type,
                        std::string_view bytes);
// Writes a format-32 property of the given type.
void WriteLongsProperty(_XDisplay* display, XWindowId window, XAtom property, XAtom type,
                        const std::vector<long>& items);

}  // namespace spanly
