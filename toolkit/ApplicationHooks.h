// What the class library needs of the application object, which lives in a layer above it:
// the application installs these hooks; without them the library falls back to plain defaults.
#pragma once

#include <exception>

#include "platform/Message.h"

namespace spanly {

class TForm;

class ApplicationHooks {
  public:
    virtual ~ApplicationHooks() = default;
    // Shows an error that left a guarded entry; returns normally.
    virtual void ReportError(std::exception_ptr error) = 0;
    virtual bool IsMainForm(const TForm& form) const = 0;
    // The window that owns every form: the application window.
    virtual WindowId ApplicationWindow() const = 0;
    // The main form asks to be minimised: the application minimises itself instead.
    virtual void MinimizeApplication() = 0;

    static ApplicationHooks* Installed();
    static void Install(ApplicationHooks* hooks);
};

// Hands an error that left a guarded entry to the application, or to the terminal without one.
void ReportEscapedError(std::exception_ptr error) noexcept;

// Runs `entry` as a place where the system calls into the program: every error that leaves it
// goes to the application's error display, and the call returns normally.
template <class F>
void GuardedEntry(F&& entry) noexcept {
    try {
        entry();
    } catch (...) {
        ReportEscapedError(std::current_exception());
    }
}

}  // namespace spanly
