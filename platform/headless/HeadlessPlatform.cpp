/*
 * The headless parts are wired into the Platform base, and the platform then installs itself for
 * the process.
 */
#include "platform/headless/HeadlessPlatform.h"

namespace spanly {

HeadlessPlatform::HeadlessPlatform(SystemFacts::ResourceFinder resources)
    : Platform({.Windows = windows,
                .Loop = loop,
                .Drawing = graphics,
                .Desktop = desktop,
                .Facts = facts,
                .Accessibility = accessibility}) {
    // The facts get the resources before installation, so the platform has them once it is
    // installed.
    facts.UseResources(resources);
    Platform::Install(this);
}

void HeadlessPlatform::SetHooks(HeadlessHooks* hooks) {
    loop.SetHooks(hooks);
    desktop.SetHooks(hooks);
}

}  // namespace spanly
