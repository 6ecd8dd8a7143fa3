// The platform without a display, for the tests and for whole-program runs: windows are records
// with their pixels in memory, and the queue holds what was posted. What a user and the passing
// of time would bring (input, the clock, an answer to a message box) comes from whoever drives
// it, through its hooks: the tests' HeadlessDriver.
//
// Each concern is a part of its own (HeadlessParts); a test reaches a part's settings and
// readings through the accessor of that concern, e.g. Facts().SetToday(...) or
// Drawing().PixelAt(...).
#pragma once

#include "platform/Platform.h"
#include "platform/headless/HeadlessParts.h"

namespace spanly {

// The parts are the first base, so they exist before Platform refers to them.
class HeadlessPlatform final : private HeadlessParts, public Platform {
  public:
    // Installs itself as the process's platform, with the resources of the program under test
    // if it hands any; it is uninstalled when it goes.
    explicit HeadlessPlatform(SystemFacts::ResourceFinder resources = nullptr);
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    // The parts, as the headless classes they are.
    HeadlessWindows& Windows() { return windows; }
    const HeadlessWindows& Windows() const { return windows; }
    HeadlessLoop& Loop() { return loop; }
    HeadlessGraphics& Drawing() { return graphics; }
    const HeadlessGraphics& Drawing() const { return graphics; }
    HeadlessDesktop& Desktop() { return desktop; }
    HeadlessFacts& Facts() { return facts; }
    HeadlessAccessibility& Accessibility() { return accessibility; }

    // The driver of the platform from now on: its clock and its answers to waits, boxes and
    // beeps. With none, the clock reads 0 and a wait with nothing to take throws.
    void SetHooks(HeadlessHooks* hooks);
};

}  // namespace spanly
