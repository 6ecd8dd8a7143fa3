// How the keyboard focus came to a control: controls such as edit fields select their text only
// when entered from the keyboard.
#pragma once

namespace spanly {

enum class FocusReason : unsigned char { Program, Keyboard, Mouse };

}  // namespace spanly
