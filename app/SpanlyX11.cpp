// The Linux program: Spanly on the user's X display.
#include <cstdio>
#include <exception>
#include <memory>

#include "app/Spanly.h"
#include "platform/x11/X11Platform.h"

int main() {
    std::unique_ptr<spanly::X11Platform> platform;
    try {
        platform = std::make_unique<spanly::X11Platform>();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());  // the platform's message names the display
        return 1;
    }
    try {
        // Without a font nothing can be drawn, not even an error box: say so and stop.
        platform->Drawing().MeasuringCanvas().Metrics(spanly::Font{});
    } catch (const std::exception& error) {
        std::fprintf(stderr, "spanly: %s\n", error.what());
        return 1;
    }
    return spanly::RunSpanly(*platform);
}
