#include "platform/headless/HeadlessPlatform.h"

namespace spanly {

HeadlessPlatform::HeadlessPlatform(SystemFacts::ResourceFinder resources)
    : Platform({.Windows = windows,
                .Loop = loop,
                .Drawing = graphics,
                .Desktop = desktop,
                .Facts = facts,
                .Accessibility = accessibility}) {
    facts.UseResources(resources);
    Platform::Install(this);
}

HeadlessPlatform::~HeadlessPlatform() {
    if (Platform::IsInstalled() && &Platform::Current() == this) Platform::Install(nullptr);
}

void HeadlessPlatform::SetHooks(HeadlessHooks* hooks) {
    loop.SetHooks(hooks);
    desktop.SetHooks(hooks);
}

}  // namespace spanly
