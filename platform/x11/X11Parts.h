// The parts of the X11 backend, each doing one concern. They are held behind a pointer, so that
// the program and the tests that make the platform see none of the libraries the parts use, and
// made once the user's locale is taken, so that every part reads it.
#pragma once

#include <memory>
#include <string>

#include "platform/Platform.h"

namespace spanly {

struct X11Parts {
    // Connects to the display (the one DISPLAY names when the name is empty); throws
    // std::runtime_error when it cannot be used.
    explicit X11Parts(const std::string& displayName);
    ~X11Parts();
    X11Parts(const X11Parts&) = delete;
    X11Parts& operator=(const X11Parts&) = delete;

    // References to the parts, for the platform that gathers them.
    Platform::Parts Gathered() const;
    // The X window that shows one of ours (0 for none).
    unsigned long NativeWindow(WindowId window) const;

    struct Held;
    std::unique_ptr<Held> held;
};

}  // namespace spanly
