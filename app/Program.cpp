#include "app/Program.h"

#include <memory>

namespace spanly {
namespace {

// An address inside the entry, where an error that left the program's own steps was met.
[[gnu::noinline]] const void* HereAddress() { return __builtin_return_address(0); }

}  // namespace

int RunProgram(Platform& platform, const std::function<void(TApplication&)>& createMainWindow) {
    std::unique_ptr<TApplication> application;
    try {
        application = std::make_unique<TApplication>(platform);
    } catch (...) {
        TApplication::ShowFatalBox(platform, std::current_exception(), HereAddress());
        return 1;
    }
    try {
        // No start-up hook is registered: the application needs no initialising beyond its
        // construction.
        createMainWindow(*application);
        application->RunMessageLoop();
        application->RunEndSteps();
    } catch (...) {
        application->ReportFatalError(std::current_exception(), HereAddress());
    }
    return application->ExitCode();
}

}  // namespace spanly
