// The parts of the headless backend, each doing one concern, and which others each needs. They
// are made in the order below; a part given one made after it only keeps the reference, and uses
// it once the program runs. The graphics come before the windows, so that the windows' pixels go
// before the fonts they draw with.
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
    HeadlessWindows windows{loop.Queue(), facts};
    HeadlessDesktop desktop{windows, loop, graphics, facts};
    HeadlessAccessibility accessibility{loop};
};

}  // namespace spanly
