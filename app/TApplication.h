// The one application object: its title and icon, the application window that carries the
// taskbar entry, the main form, the message loop, the error boxes and the end steps.
#pragma once

#include <exception>
#include <new>
#include <string>

#include "platform/Platform.h"
#include "toolkit/ApplicationHooks.h"
#include "toolkit/TComponent.h"
#include "toolkit/TForm.h"

namespace spanly {

class TApplication : public TComponent, public ApplicationHooks, public WindowHandler {
  public:
    // Works out the title, reads the start-up show state, loads the icon and creates the
    // application window; raises EOutOfResources when the window cannot be made.
    explicit TApplication(Platform& platform);
    ~TApplication() override;

    // The title, read back from the application window (at most 255 characters, counted as the
    // system's wide text counts them).
    std::string Title() const;
    TForm* MainForm() const { return mainForm_; }
    int ExitCode() const { return exitCode_; }
    ShowState StartupShowState() const { return startupShowState_; }

    // Makes a form of the given class, owned by the application, with `variable` referring to
    // it from the moment its memory exists; the first form made is the main form.
    template <class T>
    void CreateMainWindow(T*& variable);

    // Shows the main form in the start-up show state and handles messages until the quit
    // message arrives. Returns at once without a main form.
    void RunMessageLoop();

    // The error box for an error that left a guarded entry; returns normally.
    void ReportError(std::exception_ptr error) override;
    // The last-resort box for an error outside the guarded entries; sets the exit code to 1 and
    // runs the end steps. `address` is where the error was met.
    void ReportFatalError(std::exception_ptr error, const void* address);
    // The last-resort box alone, for errors met before the application object exists.
    static void ShowFatalBox(Platform& platform, std::exception_ptr error, const void* address);
    // Hides and destroys the windows, ends the application window; runs once.
    void RunEndSteps();
    bool Ended() const { return ended_; }

    bool IsMainForm(const TForm& form) const override { return &form == mainForm_; }
    WindowId ApplicationWindow() const override { return window_; }
    void MinimizeApplication() override;
    bool HandleMessage(const Message& message) override;

    // The title made from the first 255 characters of a program file's path, counted as the
    // system's wide text counts them (exposed for tests of its rules).
    static std::string TitleFromPath(std::string_view path);
    // The text of the error box for a message: a full stop is added after a last character
    // above "." in code order.
    static std::string ErrorBoxText(std::string_view message);

  private:
    void AdoptMainForm(TForm* form);
    void Restore();

    Platform& platform_;
    WindowId window_ = kNoWindow;
    TForm* mainForm_ = nullptr;
    ShowState startupShowState_ = ShowState::Normal;
    int exitCode_ = 0;
    bool cleanupRegistered_ = false;
    bool ended_ = false;
    // The session's end came; the end steps then follow the message loop, if they did not run
    // in it.
    bool sessionEnded_ = false;
    // RunMessageLoop is taking messages; boxes opened from it run loops of their own.
    bool inMessageLoop_ = false;
    int nestedLoops_ = 0;
};

template <class T>
void TApplication::CreateMainWindow(T*& variable) {
    // Code that runs while the form is being built may already reach it through the variable.
    void* memory = ::operator new(sizeof(T));
    variable = static_cast<T*>(memory);
    try {
        new (memory) T(this);
    } catch (...) {
        variable = nullptr;
        ::operator delete(memory);
        throw;
    }
    variable->AfterConstruction();
    if (mainForm_ == nullptr) AdoptMainForm(variable);
}

}  // namespace spanly
