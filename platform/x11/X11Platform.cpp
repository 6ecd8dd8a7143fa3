#include "platform/x11/X11Platform.h"

#include <clocale>

#include "platform/cairo/CairoFonts.h"
#include "platform/linux/LinuxEventLoop.h"
#include "platform/linux/atspi/AtspiBridge.h"
#include "platform/linux/dbus/SessionBusAddress.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11DisplayEvents.h"
#include "platform/x11/X11Graphics.h"
#include "platform/x11/X11Input.h"
#include "platform/x11/X11Selection.h"
#include "platform/x11/X11SystemFacts.h"
#include "platform/x11/X11WindowSystem.h"

namespace spanly {

// The parts in the order they are made. The loop and the graphics keep a reference to the windows,
// made after them, that they use only once the program runs; the windows post to the loop's queue
// and draw in the graphics' colours. The bridge reads the application's name and the windows'
// places through this holder, its host.
struct X11PlatformParts::Held final : AtspiTree::Host {
    explicit Held(const std::string& displayName)
        : connection(displayName),
          fonts(CairoFonts::WindowFontFamilies()),
          loop(windows),
          input(connection),
          graphics(windows, fonts, SessionBusAddress()),
          windows(connection, loop.Queue(), input, fonts, graphics),
          facts(connection),
          selection(connection),
          accessibility(loop.Queue(), *this),
          events({connection, loop.Queue(), windows, input, selection, facts, accessibility}) {
        loop.AddSource(events);
        loop.AddSource(graphics);
        loop.AddSource(accessibility);
    }

    std::string ApplicationName() const override {
        return windows.WindowText(windows.Application());
    }
    Point ClientToScreen(WindowId window, Point client) const override {
        return windows.ClientToScreen(window, client);
    }
    void PostRequest(const Message& request) override { loop.Queue().Post(request); }

    X11Connection connection;
    CairoFonts fonts;
    LinuxEventLoop loop;
    X11Input input;
    X11Graphics graphics;
    X11WindowSystem windows;
    X11SystemFacts facts;
    X11Selection selection;
    AtspiBridge accessibility;
    X11DisplayEvents events;
};

X11PlatformParts::X11PlatformParts(const std::string& displayName) {
    // The user's locale is taken before any part reads it.
    std::setlocale(LC_ALL, "");
    // Numbers are written and read the same way in every locale.
    std::setlocale(LC_NUMERIC, "C");
    held = std::make_unique<Held>(displayName);
}

X11PlatformParts::~X11PlatformParts() = default;

X11Platform::X11Platform(const std::string& displayName)
    : X11PlatformParts(displayName),
      Platform(
          {held->windows, held->loop, held->graphics, desktop_, held->facts, held->accessibility}),
      desktop_(held->connection, held->selection, *this) {
    Platform::Install(this);
}

X11Platform::~X11Platform() {
    if (Platform::IsInstalled() && &Platform::Current() == this) Platform::Install(nullptr);
}

unsigned long X11Platform::NativeWindow(WindowId window) const {
    const X11WindowRecord* w = held->windows.Find(window);
    return w != nullptr ? w->Xid : 0;
}

}  // namespace spanly
