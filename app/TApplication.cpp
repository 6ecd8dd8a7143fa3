/*
 * Carries the application object from construction to its end steps. The constructor sets the
 * floating-point mode, reads the start-up show state, opens the application window titled from the
 * program file, sets its icon and installs itself as the hooks. RunMessageLoop shows the main form
 * and pumps messages until a quit message arrives or the end steps have run, while HandleMessage
 * answers what reaches the application window. Errors go to ReportError from guarded entries, or
 * to ReportFatalError and ShowFatalBox as a last resort. RunEndSteps runs once, from the
 * destructor, a fatal error or the session's end; nestedLoops_ keeps the session's end from
 * destroying windows under an open box.
 */
#include "app/TApplication.h"

#include <cstdio>
#include <typeinfo>

#include "core/EAbort.h"
#include "core/EOutOfResources.h"
#include "core/EResNotFound.h"
#include "core/Exception.h"
#include "core/FloatingPointMode.h"
#include "core/Utf8.h"
#include "platform/LoadedModule.h"
#include "platform/LocaleText.h"
#include "platform/ModalScope.h"
#include "toolkit/layout/BitmapResource.h"

#if defined(__GNUG__)
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#endif

namespace spanly {
namespace {

// Titles are cut to this many UTF-16 units, both when made from the path and when read back.
constexpr std::size_t kTitleLimit = 255;
// The fatal box's text is cut by CutUtf8 to this many bytes.
constexpr std::size_t kFatalTextLimit = 1023;

// With a GCC-style runtime the mangled name is demangled and its namespaces dropped, so
// "std::bad_alloc" gives "bad_alloc"; otherwise, or when demangling fails, the raw type name is
// returned. The demangled buffer is released with std::free.
std::string ClassNameOf(const std::type_info& type) {
#if defined(__GNUG__)
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status == 0 && name) {
        std::string_view full(name.get());
        if (const std::size_t colon = full.rfind("::"); colon != std::string_view::npos) {
            full.remove_prefix(colon + 2);
        }
        return std::string(full);
    }
#endif
    return type.name();
}

// isException is set for Spanly's own Exception classes, EAbort among them; other errors carry
// only a class name and an empty message.
struct ErrorFacts {
    std::string className;
    std::string message;
    bool isException = false;
    bool isAbort = false;
};

// Rethrows the error to classify it. Handlers are tried in order, so an EAbort is matched before
// the general Exception handler.
ErrorFacts FactsOf(std::exception_ptr error) {
    ErrorFacts facts;
    try {
        std::rethrow_exception(error);
    } catch (const EAbort& e) {
        facts = {e.ClassName(), e.Message(), true, true};
    } catch (const Exception& e) {
        facts = {e.ClassName(), e.Message(), true, false};
    } catch (const std::exception& e) {
        facts.className = ClassNameOf(typeid(e));
    } catch (...) {
        facts.className = "unknown error";
    }
    return facts;
}

// The module that holds the address and the address's offset in it; the program file where no
// module is known.
std::pair<std::string, std::uintptr_t> ModuleOf(const void* address, std::string_view program) {
    if (auto module = ModuleContaining(address)) {
        return {std::move(module->FileName), module->Offset};
    }
    // When the name has no separator, find_last_of gives npos and npos + 1 wraps to 0, so nothing
    // is removed; "dir/prog" gives "prog". Without a module the offset is the absolute address.
    program.remove_prefix(program.find_last_of("/\\") + 1);
    return {std::string(program), reinterpret_cast<std::uintptr_t>(address)};
}

std::string FatalText(const ErrorFacts& facts, const void* address, std::string_view program) {
    const auto [module, offset] = ModuleOf(address, program);
    char hex[17];
    // Only the low 32 bits are shown, as at least eight upper-case hex digits: an offset of 0x1A2B
    // prints "00001A2B".
    std::snprintf(hex, sizeof hex, "%08llX", static_cast<unsigned long long>(offset & 0xFFFFFFFFu));
    std::string text = "Exception " + facts.className + " in module " + module + " at " + hex +
                       ".\n" + facts.message;
    // A non-empty message gets a closing full stop; an empty one leaves the second line blank.
    if (!facts.message.empty() && facts.message.back() != '.') text += '.';
    return std::string(CutUtf8(text, kFatalTextLimit));
}

// Counts a box's loop as running for its scope.
struct NestedLoop {
    // The count also drops when the box's scope unwinds through an exception.
    explicit NestedLoop(int& depth) : depth_(depth) { ++depth_; }
    ~NestedLoop() { --depth_; }
    NestedLoop(const NestedLoop&) = delete;
    NestedLoop& operator=(const NestedLoop&) = delete;
    int& depth_;
};

}  // namespace

TApplication::TApplication(Platform& platform) : TComponent(nullptr), platform_(platform) {
    SetProgramFloatingPointMode();
    startupShowState_ = platform_.Facts().StartupShowState();
    WindowParams params;
    params.Kind = WindowKind::Application;
    params.Caption = TitleFromPath(platform_.Facts().ProgramFileName());
    window_ = platform_.Windows().OpenWindow(params, this);
    // Thrown before the hooks are installed, so a failed construction leaves no hooks pointing at
    // it, and RunProgram shows the last-resort box.
    if (window_ == kNoWindow) throw EOutOfResources("Error creating window class");
    try {
        const Bitmap icon = LoadBitmapResource("MAINICON");
        platform_.Windows().SetApplicationIcon(window_, &icon);
    } catch (const EResNotFound&) {
        // Only a missing resource falls back to the default icon; any other error from loading
        // propagates out of the constructor.
        platform_.Windows().SetApplicationIcon(window_, nullptr);  // the system's default icon
    }
    ApplicationHooks::Install(this);
}

TApplication::~TApplication() {
    RunEndSteps();
    // The hooks are cleared only if they still name this object.
    if (ApplicationHooks::Installed() == this) ApplicationHooks::Install(nullptr);
}

// "/usr/bin/SPANLY.bin" is cut to 255 units, loses the directory to give "SPANLY.bin", is cut at
// the first dot to "SPANLY", and keeps its first character while the rest is lowered: "Spanly".
// The cut comes before the directory is removed, so a long directory shortens the name.
std::string TApplication::TitleFromPath(std::string_view path) {
    path = CutUtf8ToUtf16Units(path, kTitleLimit);
    path.remove_prefix(path.find_last_of("/\\") + 1);
    path = path.substr(0, path.find('.'));
    const std::size_t first = NextUtf8Boundary(path, 0);
    return std::string(path.substr(0, first)) + LowerCaseUtf8(path.substr(first));
}

std::string TApplication::Title() const {
    return std::string(CutUtf8ToUtf16Units(platform_.Windows().WindowText(window_), kTitleLimit));
}

void TApplication::AdoptMainForm(TForm* form) {
    // The handle is fetched first, so if that throws, mainForm_ stays as it was.
    form->Handle();
    mainForm_ = form;
}

void TApplication::RunMessageLoop() {
    // Set even on the early return, so the end steps hide the top-level windows once the loop has
    // been reached.
    cleanupRegistered_ = true;
    if (mainForm_ == nullptr || sessionEnded_) return;
    // A maximised or minimised start-up state overrides the form's own; a minimised form leaves
    // the form hidden and minimises the application window instead.
    if (startupShowState_ == ShowState::Maximized) {
        mainForm_->SetWindowState(TWindowState::wsMaximized);
    } else if (startupShowState_ == ShowState::Minimized) {
        mainForm_->SetWindowState(TWindowState::wsMinimized);
    }
    if (mainForm_->WindowState() == TWindowState::wsMinimized) {
        MinimizeApplication();
    } else {
        mainForm_->Show();
    }
    inMessageLoop_ = true;
    Message message;
    bool quit = false;
    while (!quit) {
        if (!platform_.Loop().PeekNextMessage(message)) {
            platform_.Loop().WaitMessage();
        } else if (message.Kind == MessageKind::Quit) {
            quit = true;
        } else {
            platform_.Loop().DispatchToWindow(message);
        }
        // RunEndSteps run during a dispatch, as on the session's end, stop the loop without
        // waiting for the quit message.
        quit = quit || ended_;
    }
    inMessageLoop_ = false;
}

void TApplication::MinimizeApplication() {
    platform_.Windows().ShowWindow(window_, ShowState::Minimized);
}

void TApplication::Restore() {
    platform_.Windows().ShowWindow(window_, ShowState::Normal);
    if (mainForm_ != nullptr) {
        // A window that started minimised comes back normal; any other as it was.
        if (mainForm_->WindowState() == TWindowState::wsMinimized) {
            mainForm_->SetWindowState(TWindowState::wsNormal);
        }
        mainForm_->Show();
    }
}

bool TApplication::HandleMessage(const Message& message) {
    switch (message.Kind) {
        case MessageKind::QueryEndSession:
            // The session may end when there is no main form or it has no window yet; otherwise
            // the main form's own answer is returned.
            return mainForm_ == nullptr || !mainForm_->HandleAllocated() ||
                   platform_.Loop().DispatchToWindow(
                       Message::For(mainForm_->Handle(), MessageKind::QueryEndSession));
        case MessageKind::EndSession:
            // The session ends now: nothing is asked and nothing more is handled. The end steps
            // destroy the windows, so they run here only when no code of a window is under way:
            // in the message loop itself. A box's loop, or the creation of the main window,
            // unwinds on the quit first, and the end steps follow the message loop.
            sessionEnded_ = true;
            if (inMessageLoop_ && nestedLoops_ == 0) RunEndSteps();
            platform_.Loop().PostQuitMessage(0);
            return true;
        default:
            break;
    }
    // Errors from these handlers are caught by GuardedEntry, so HandleMessage returns true for
    // every message past the switch above.
    GuardedEntry([&] {
        switch (message.Kind) {
            case MessageKind::SettingsChanged:
                // The locale settings are reloaded before the main form hears of the change, so it
                // reads the new ones.
                platform_.Facts().ReloadLocaleSettings();
                if (mainForm_ != nullptr && mainForm_->HandleAllocated()) {
                    platform_.Loop().DispatchToWindow(
                        Message::For(mainForm_->Handle(), MessageKind::SettingsChanged));
                }
                break;
            case MessageKind::Restore:
                Restore();
                break;
            case MessageKind::Close:
                if (mainForm_ != nullptr) mainForm_->Close();
                break;
            default:
                break;
        }
    });
    return true;
}

std::string TApplication::ErrorBoxText(std::string_view message) {
    std::string text(message);
    // The last byte is compared as unsigned: "Disk full" becomes "Disk full.", "Done!" stays as it
    // is because '!' is below '.', and a message ending in a multi-byte UTF-8 character gets a
    // full stop.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

void TApplication::ReportError(std::exception_ptr error) {
    // The mouse action in progress ends, and the mouse is free for the box whatever the window
    // that held it made of the cancel.
    if (const WindowId capture = platform_.Windows().Capture(); capture != kNoWindow) {
        platform_.Loop().DispatchToWindow(Message::For(capture, MessageKind::CancelMode));
        if (platform_.Windows().Capture() != kNoWindow) platform_.Windows().ReleaseCapture();
    }
    const ErrorFacts facts = FactsOf(error);
    // An abort is silent: no box is shown.
    if (facts.isAbort) return;
    if (!facts.isException) {
        // Not one of ours: the last-resort box, without a message, and the program goes on.
        const NestedLoop loop(nestedLoops_);
        ShowFatalBox(platform_, error, nullptr);
        return;
    }
    // The visible top-level windows are handed to ModalScope for as long as the box is open.
    std::vector<WindowId> shown;
    for (const WindowId w : platform_.Windows().TopLevelWindows()) {
        if (platform_.Windows().IsWindowVisible(w)) shown.push_back(w);
    }
    const ModalScope modal(platform_.Windows(), shown);
    const NestedLoop loop(nestedLoops_);
    platform_.Desktop().ShowMessageBox(window_, Title(), ErrorBoxText(facts.message));
}

void TApplication::ShowFatalBox(Platform& platform, std::exception_ptr error, const void* address) {
    // Static, so it works before any application object exists; the box has no owner window.
    SetProgramFloatingPointMode();
    platform.Desktop().ShowMessageBox(
        kNoWindow, "Application Error",
        FatalText(FactsOf(error), address, platform.Facts().ProgramFileName()));
}

// The box's count is ended in its own block, so nestedLoops_ is back to its earlier value before
// the end steps run.
void TApplication::ReportFatalError(std::exception_ptr error, const void* address) {
    {
        const NestedLoop loop(nestedLoops_);
        ShowFatalBox(platform_, error, address);
    }
    exitCode_ = 1;
    RunEndSteps();
}

void TApplication::RunEndSteps() {
    if (ended_) return;
    // Set before anything else, so a call made during the end steps returns at once.
    ended_ = true;
    if (cleanupRegistered_) {
        // Windows are hidden only once the message loop has been reached.
        for (const WindowId w : platform_.Windows().TopLevelWindows())
            platform_.Windows().HideWindow(w);
    }
    // The forms go with the application object, before its window.
    mainForm_ = nullptr;
    while (!Components().empty()) delete Components().back();
    if (window_ != kNoWindow) {
        // The window is reset to kNoWindow after it is destroyed, so later calls never destroy it
        // twice.
        platform_.Windows().DestroyWindow(window_);
        window_ = kNoWindow;
    }
}

}  // namespace spanly
