// A key event as the desktop's screen readers hear of it, filled by the backend from its
// display's key event: the keysym, the hardware code and the modifiers as X numbers them, and what
// the key types or else the key's name as the desktop's toolkits spell it.
#pragma once

#include <cstdint>
#include <string>

namespace spanly {

struct KeyStroke {
    bool Press = true;
    std::uint32_t Keysym = 0;
    int Keycode = 0;
    unsigned State = 0;  // the X modifier state
    std::uint32_t Time = 0;
    std::string Text;  // what the key types, or the keysym's name
    bool IsText = false;
};

}  // namespace spanly
