#include "platform/x11/X11Parts.h"

#include <clocale>

#include "platform/cairo/CairoFonts.h"
#include "platform/linux/LinuxEventLoop.h"
#include "platform/linux/atspi/AtspiBridge.h"
#include "platform/linux/dbus/SessionBusAddress.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Desktop.h"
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
// places through this holder, its host. The desktop's message box is made of the windows, the
// loop, the graphics and the facts, and goes first.
struct X11Parts::Held final : AtspiTree::Host {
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
          events({connection, loop.Queue(), windows, input, selection, facts, accessibility}),
          desktop(connection, selection, windows, loop, graphics, facts) {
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
    X11Desktop desktop;
};

X11Parts::X11Parts(const std::string& displayName) {
    // The user's locale is taken before any part reads it.
    std::setlocale(LC_ALL, "");
    // Numbers are written and read the same way in every locale.
    std::setlocale(LC_NUMERIC, "C");
    held = std::make_unique<Held>(displayName);
}

X11Parts::~X11Parts() = default;

Platform::Parts X11Parts::Gathered() const {
    return {.Windows = held->windows,
            .Loop = held->loop,
            .Drawing = held->graphics,
            .Desktop = held->desktop,
            .Facts = held->facts,
            .Accessibility = held->accessibility};
}

unsigned long X11Parts::NativeWindow(WindowId window) const {
    const X11WindowRecord* w = held->windows.Find(window);
    return w != nullptr ? w->Xid : 0;
}

}  // namespace spanly
