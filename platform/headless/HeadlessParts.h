// The parts of the headless backend, each doing one concern, and whom each needs. They are made
// in the order below; a part that holds a later one only keeps the reference until it runs.
// The graphics come before the windows, so the windows' pixels go before the fonts they draw with.
#pragma once

#include "platform/headless/HeadlessAccessibility.h"
#include "platform/headless/HeadlessDesktop.h"
#include "platform/headless/HeadlessFacts.h"
#include "platform/headless/HeadlessGraphics.h"
#include "platform/headless/HeadlessLoop.h"
#include "platform/headless/HeadlessWindows.h"

namespace spanly {

struct HeadlessParts {
    HeadlessLoop loop{windows};
    HeadlessGraphics graphics{windows};
    HeadlessFacts facts;
    HeadlessWindows windows{loop, facts};
    HeadlessDesktop desktop{windows, loop, graphics, facts};
    HeadlessAccessibility accessibility{loop};
};

}  // namespace spanly
