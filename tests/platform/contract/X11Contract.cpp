// The X11 backend under the platform contract, on the display that RunOnXvfb.sh brings up with
// a window manager.
#include <csignal>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "platform/x11/X11Platform.h"
#include "tests/platform/contract/ContractBackend.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace spanly {
namespace {

class X11Contract final : public ContractBackend {
  public:
    Platform& Get() override { return platform_; }
    void LetTimePass(int milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    // Another client rewrites the X resources, as a desktop's settings do.
    void ChangeSettings() override {
        Display* other = XOpenDisplay(nullptr);
        if (other == nullptr) throw std::runtime_error("no display for the settings change");
        constexpr std::string_view kResources = "Xft.dpi:\t96\n";
        XChangeProperty(other, DefaultRootWindow(other), XA_RESOURCE_MANAGER, XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(kResources.data()),
                        static_cast<int>(kResources.size()));
        XCloseDisplay(other);
    }
    void EndSession() override { std::raise(SIGTERM); }

  private:
    X11Platform platform_;
};

}  // namespace

std::unique_ptr<ContractBackend> MakeContractBackend() { return std::make_unique<X11Contract>(); }

}  // namespace spanly
